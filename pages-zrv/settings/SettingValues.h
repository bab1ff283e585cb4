// Setting values: the polymorphic value every setting of a container holds, and the value
// classes the module offers (narrow text, UTF-16 text, integer).
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <memory>
#include <string>

class ZRV_SettingOutputStream;
class ZRV_SettingInputStream;

class ZRV_SettingValueBase
{
public:
    virtual ~ZRV_SettingValueBase() = default;

    // Writes the value's text (one of the stream's string forms).
    virtual void Write(ZRV_SettingOutputStream& out) const = 0;
    // Reads the value's text; a malformed text sets the stream's fail state and leaves the value
    // as it was.
    virtual void Read(ZRV_SettingInputStream& in) = 0;
    // Values of another class are left alone by Assign and Swap and are never equal.
    virtual void Assign(const ZRV_SettingValueBase& other) = 0;
    // The value from its text form, extra kept in m_strText; FALSE (value unchanged) for a text
    // that does not give a value of this class.
    virtual BOOL SetFromText(const CString& text, const CString& extra) = 0;
    virtual void Swap(ZRV_SettingValueBase& other) = 0;
    // Two integers whose meaning the value class gives (the integer value: value and default).
    virtual void SetPair(int first, int second) = 0;
    // Compares the values only, not m_strText.
    virtual BOOL IsEqual(const ZRV_SettingValueBase& other) const = 0;
    // Back to the default given at construction.
    virtual void Reset() = 0;
    virtual std::unique_ptr<ZRV_SettingValueBase> Clone() const = 0;
    // The value as text (UTF-8), the form SetFromText takes.
    virtual CString GetText() const = 0;

    // Extra text that travels with the value (set by SetFromText, restored from snapshots).
    CString m_strText;
};

// Shared plumbing of the value classes: copying, swapping and comparing a value of type T.
template <class Derived, class T>
class ZRV_TypedSettingValue : public ZRV_SettingValueBase
{
public:
    explicit ZRV_TypedSettingValue(T value = T()) : m_value(value), m_default(value) {}

    const T& Get() const { return m_value; }
    void Set(const T& value) { m_value = value; }
    const T& GetDefault() const { return m_default; }

    void Assign(const ZRV_SettingValueBase& other) override
    {
        if (auto* o = dynamic_cast<const Derived*>(&other)) {
            m_value = o->m_value;
            m_default = o->m_default;
            m_strText = o->m_strText;
        }
    }
    void Swap(ZRV_SettingValueBase& other) override
    {
        if (auto* o = dynamic_cast<Derived*>(&other)) {
            std::swap(m_value, o->m_value);
            std::swap(m_default, o->m_default);
            std::swap(m_strText, o->m_strText);
        }
    }
    BOOL IsEqual(const ZRV_SettingValueBase& other) const override
    {
        auto* o = dynamic_cast<const Derived*>(&other);
        return o && o->m_value == m_value;
    }
    void Reset() override { m_value = m_default; }
    std::unique_ptr<ZRV_SettingValueBase> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    T m_value;
    T m_default;
};

// Narrow text (bytes, normally UTF-8), saved in the narrow string form.
class ZRV_StringSettingValue : public ZRV_TypedSettingValue<ZRV_StringSettingValue, CString>
{
public:
    using ZRV_TypedSettingValue::ZRV_TypedSettingValue;
    void Write(ZRV_SettingOutputStream& out) const override;
    void Read(ZRV_SettingInputStream& in) override;
    BOOL SetFromText(const CString& text, const CString& extra) override;
    // No pair meaning for a text.
    void SetPair(int, int) override {}
    CString GetText() const override { return m_value; }
};

// UTF-16 text, saved in the wide string form; its text form is UTF-8.
class ZRV_WideStringSettingValue : public ZRV_TypedSettingValue<ZRV_WideStringSettingValue, std::u16string>
{
public:
    using ZRV_TypedSettingValue::ZRV_TypedSettingValue;
    void Write(ZRV_SettingOutputStream& out) const override;
    void Read(ZRV_SettingInputStream& in) override;
    BOOL SetFromText(const CString& text, const CString& extra) override;
    void SetPair(int, int) override {}
    CString GetText() const override;
};

// A signed 32-bit integer, saved as its decimal text in the narrow string form.
class ZRV_IntSettingValue : public ZRV_TypedSettingValue<ZRV_IntSettingValue, int>
{
public:
    using ZRV_TypedSettingValue::ZRV_TypedSettingValue;
    void Write(ZRV_SettingOutputStream& out) const override;
    void Read(ZRV_SettingInputStream& in) override;
    BOOL SetFromText(const CString& text, const CString& extra) override;
    // first: the value; second: the default that Reset restores.
    void SetPair(int first, int second) override
    {
        m_value = first;
        m_default = second;
    }
    CString GetText() const override;

    // Whole text as a decimal int (optional sign); false for anything else or out of range.
    static bool Parse(const CString& text, int& value);
};
