// The one step runner over a family's setting records (SettingRecord.h). Every step has one shape:
//   family gates, the model-table gate (a disabled step returns true and sends, stores and
//   reports nothing; so does the upload of the record's empty value), one adapter operation (an
//   upload's value held to the record's range), on a successful upload the store into the online
//   block by the record's store rule, the late-refusal memory (families that keep one), one
//   status line.
// A download writes only the caller's value, and only when the read succeeded.
//
// The runner holds nothing but the image, so steps, pages and transfers build one where they need
// it: CSettingSteps<ZephraFamily>(image).Upload(record, index, value).
#pragma once

#include "binding/common/SettingRecord.h"
#include "session/ConfigImage.h"

#include <algorithm>
#include <vector>

template <class Family>
class CSettingSteps
{
public:
    using Record = SettingRecord<Family>;

    explicit CSettingSteps(CConfigImage& image) : m_image(image) {}

    CConfigImage& Image() const { return m_image; }

    // Whether the step of the record runs at all (family gates and the model table).
    bool Allows(const Record& r, int index, bool upload) const
    {
        if constexpr (requires { Family::GatesAllow(m_image, 0u); }) {
            if (!Family::GatesAllow(m_image, upload ? r.uploadGates : r.downloadGates))
                return false;
        }
        return ModelTableAllows(m_image, r.key, r.numberedKey ? index : -1);
    }

    bool Upload(const Record& r, int index, int value)
    {
        if (r.emptyValue && value == *r.emptyValue)
            return true;
        if (const Gate g = gate(r, index, true); g != Gate::Runs)
            return g == Gate::Skipped;
        if (r.maximum > r.minimum)
            value = std::clamp(value, r.minimum, r.maximum);
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        const bool ok = adapter && r.set && r.set(*adapter, index, value);
        if (ok) {
            // A family whose uploads may go to another block than its online one stores them itself.
            if constexpr (requires { Family::Store(m_image, r, index, value); })
                Family::Store(m_image, r, index, value);
            else
                store(r, index, value);
        }
        return uploaded(r, index, ok);
    }

    bool Download(const Record& r, int index, int& value)
    {
        if (const Gate g = gate(r, index, false); g != Gate::Runs)
            return g == Gate::Skipped;
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        int read = value;
        const bool ok = adapter && r.get && r.get(*adapter, index, &read);
        if (ok)
            value = read;
        if (ok && r.unreportedValue && read == *r.unreportedValue)
            return true;
        return downloaded(r, index, ok);
    }

    // Texts: the upload stores at most textSize - 1 characters; the download fills buffer (at
    // least textSize bytes) only when the read succeeded.
    bool UploadText(const Record& r, int index, const char* text)
    {
        if (const Gate g = gate(r, index, true); g != Gate::Runs)
            return g == Gate::Skipped;
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        const bool ok = adapter && r.setText && r.setText(*adapter, index, text);
        if (const int at = ok && r.text ? storedAt(r, index) : kNotStored; at != kNotStored)
            StoreText(r.text(Family::OnlineBlock(m_image), at), r.textSize, text);
        return uploaded(r, index, ok);
    }

    bool DownloadText(const Record& r, int index, char* buffer)
    {
        if (!buffer)
            return false;
        if (const Gate g = gate(r, index, false); g != Gate::Runs)
            return g == Gate::Skipped;
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        std::vector<char> read(std::size_t(r.textSize > 0 ? r.textSize : 1), '\0');
        const bool ok = adapter && r.getText && r.getText(*adapter, index, read.data(), int(read.size()));
        if (ok)
            std::copy(read.begin(), read.end(), buffer);
        return downloaded(r, index, ok);
    }

    // A text read straight into a caller's buffer of size bytes (the adapter cuts it to fit); no
    // buffer fails the read, which is reported.
    bool DownloadText(const Record& r, int index, char* buffer, int size)
    {
        if (const Gate g = gate(r, index, false); g != Gate::Runs)
            return g == Gate::Skipped;
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        const bool ok = adapter && buffer && size > 0 && r.getText && r.getText(*adapter, index, buffer, size);
        return downloaded(r, index, ok);
    }

    // A group of r.values values: every one goes to the device (the adapter's operation sends them
    // all even when one fails); no values fails the step, which is reported. The download fills
    // values only when the read succeeded.
    bool UploadValues(const Record& r, int index, const int* values)
    {
        if (const Gate g = gate(r, index, true); g != Gate::Runs)
            return g == Gate::Skipped;
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        const bool ok = adapter && values && r.setValues && r.setValues(*adapter, index, values);
        return uploaded(r, index, ok);
    }

    bool DownloadValues(const Record& r, int index, int* values)
    {
        if (const Gate g = gate(r, index, false); g != Gate::Runs)
            return g == Gate::Skipped;
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        std::vector<int> read(std::size_t(r.values > 0 ? r.values : 1), 0);
        const bool ok = adapter && values && r.getValues && r.getValues(*adapter, index, read.data());
        if (ok)
            std::copy(read.begin(), read.begin() + r.values, values);
        return downloaded(r, index, ok);
    }

    // Byte records of reg.dataSize bytes: no record fails at once; the upload stores the record
    // where the setting keeps it, the download fills record (when given) only when the read
    // succeeded.
    bool UploadBytes(const Record& r, int index, const unsigned char* record)
    {
        if (!record)
            return false;
        if (const Gate g = gate(r, index, true); g != Gate::Runs)
            return g == Gate::Skipped;
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        const bool ok = adapter && r.setBytes && r.setBytes(*adapter, index, record);
        if (ok && r.bytes)
            std::copy(record, record + r.reg.dataSize, r.bytes(Family::OnlineBlock(m_image), index));
        return uploaded(r, index, ok);
    }

    bool DownloadBytes(const Record& r, int index, unsigned char* record)
    {
        if (const Gate g = gate(r, index, false); g != Gate::Runs)
            return g == Gate::Skipped;
        typename Family::Adapter* adapter = Family::AdapterOf(m_image);
        std::vector<unsigned char> read(std::size_t(r.reg.dataSize > 0 ? r.reg.dataSize : 1), 0);
        const bool ok = adapter && r.getBytes && r.getBytes(*adapter, index, read.data());
        if (ok && record)
            std::copy(read.begin(), read.begin() + r.reg.dataSize, record);
        return downloaded(r, index, ok);
    }

protected:
    // The status line (and the late-refusal memory) of a step a family runs itself over the
    // record: what the runner's own steps end with.
    bool uploaded(const Record& r, int index, bool ok)
    {
        const int type = reportType(r.uploadReport);
        remember(r, index, ok, type);
        ReportStep(m_image, type, r.caption, ok ? StepUploaded : StepUploadFailed, reportIndex(r, index));
        return ok;
    }

    bool downloaded(const Record& r, int index, bool ok)
    {
        ReportStep(m_image, reportType(r.downloadReport), r.downloadCaption ? r.downloadCaption : r.caption,
                   ok ? StepDownloaded : StepDownloadFailed, reportIndex(r, index, false));
        return ok;
    }

private:
    enum class Gate { Refused, Skipped, Runs };
    // Refused: an index outside the setting (false, no report); Skipped: a gate is closed or the
    // record skips an index outside it (true, nothing sent, stored or reported). A download
    // forgets the register's remembered write.
    Gate gate(const Record& r, int index, bool upload)
    {
        if (!r.ValidIndex(index) && (r.outsideSkips || r.checksIndex))
            return r.outsideSkips ? Gate::Skipped : Gate::Refused;
        if (!Allows(r, index, upload))
            return Gate::Skipped;
        if (!upload)
            forget(r, index);
        return Gate::Runs;
    }

    int reportType(ReportType type) const
    {
        return type == ReportType::Family ? Family::kReportType : OnlineDeviceType(m_image);
    }

    static int reportIndex(const Record& r, int index, bool upload = true)
    {
        const bool own = !upload && r.downloadReportIndex != ReportIndex::Same;
        switch (own ? r.downloadReportIndex : r.reportIndex) {
        case ReportIndex::AsIs: return index;
        case ReportIndex::OneBased: return index >= 0 ? index + 1 : -1;
        case ReportIndex::Column: return index >= 0 && r.columns > 0 ? index % r.columns + 1 : -1;
        case ReportIndex::None:
        case ReportIndex::Same: break;
        }
        return -1;
    }

    static constexpr int kNotStored = -2;
    // Where the store rule puts an uploaded value of an index: the index of the field, or
    // kNotStored.
    int storedAt(const Record& r, int index) const
    {
        if (r.store == StoreRule::None || !r.ValidIndex(index))
            return kNotStored;
        if constexpr (requires { Family::ActiveIndex(m_image); }) {
            const bool active = index == Family::ActiveIndex(m_image);
            switch (r.store) {
            case StoreRule::ActiveRecord: return active ? 0 : kNotStored;
            case StoreRule::IndexRecordIfActive: return active ? index : kNotStored;
            default: break;
            }
        }
        return index;
    }

    void store(const Record& r, int index, int value)
    {
        if (const int at = r.field ? storedAt(r, index) : kNotStored; at != kNotStored)
            *r.field(Family::OnlineBlock(m_image), at) = value;
    }

    void remember(const Record& r, int index, bool ok, int deviceType)
    {
        if (!r.remembered)
            return;
        if constexpr (requires { Family::kLateRefusals; }) {
            const RegisterInfo row{r.reg.name, RegisterAt(r.reg, index), r.reg.group};
            if (ok || ReplyMayComeLate())
                RememberWrite(m_image, Family::kLateRefusals, row, deviceType, r.caption, reportIndex(r, index));
            else
                ForgetWrite(m_image, Family::kLateRefusals, row);
        }
    }

    void forget(const Record& r, int index)
    {
        if (!r.remembered)
            return;
        if constexpr (requires { Family::kLateRefusals; }) {
            const RegisterInfo row{r.reg.name, RegisterAt(r.reg, index), r.reg.group};
            ForgetWrite(m_image, Family::kLateRefusals, row);
        }
    }

protected:
    CConfigImage& m_image;
};
