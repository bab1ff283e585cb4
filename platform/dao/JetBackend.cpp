// Jet back end of the recordsets over mdbtools' libmdb: reads a ".mdb" file, filters rows in
// memory with Jet's case-insensitive text comparison.
#include "Dao.h"

#include <cstdlib>
#include <cstring>

#if __has_include(<mdbtools.h>) && __has_include(<glib.h>)
#define VIMCO_WITH_LIBMDB 1
#include <mdbtools.h>
#endif

namespace platform::dao {

#ifdef VIMCO_WITH_LIBMDB
namespace {

// Keeps one database handle open for the life of the object. The catalog is read once, in the
// constructor, and both TableNames and Select walk that list instead of reading it again.
class JetBackend : public Backend
{
public:
    explicit JetBackend(const CString& path)
    {
        m_mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
        if (!m_mdb)
            throw CDaoException(kDaoErrNotADatabase, "Could not read Jet database '" + path + "'.");
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
            // The destructor does not run for an object whose constructor throws, so the handle
            // has to be closed here or it would leak.
            mdb_close(m_mdb);
            m_mdb = nullptr;
            throw CDaoException(kDaoErrNotADatabase, "Could not read the catalog of '" + path + "'.");
        }
    }
    ~JetBackend() override
    {
        if (m_mdb)
            mdb_close(m_mdb);
    }

    CString Name() const override { return "Jet"; }

    std::vector<CString> TableNames() override
    {
        std::vector<CString> names;
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            // User tables only: the engine's own tables start with "MSys".
            if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
                continue;
            names.emplace_back(entry->object_name);
        }
        return names;
    }

    std::vector<std::vector<DaoValue>> Select(const CString& table, const std::vector<CString>& columns,
                                              const std::vector<Condition>& conditions) override
    {
        MdbCatalogEntry* entry = nullptr;
        // The first entry whose name matches without regard to letter case wins. System tables are
        // not skipped here as they are in TableNames, so a caller that knows the name of one can
        // select from it.
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (e->object_type == MDB_TABLE && EqualsNoCase(CString(e->object_name), table)) {
                entry = e;
                break;
            }
        }
        if (!entry)
            throw CDaoException(kDaoErrNoSuchTable, "The database engine cannot find the input table '" + table + "'.");
        MdbTableDef* def = mdb_read_table(entry);
        if (!def)
            throw CDaoException(kDaoErrBackend, "Could not read table '" + table + "'.");
        mdb_read_columns(def);

        const unsigned ncols = def->num_cols;
        std::vector<CString> names(ncols);
        std::vector<std::vector<char>> buffers(ncols);
        std::vector<int> lengths(ncols, 0);
        for (unsigned c = 0; c < ncols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
            names[c] = CString(col->name);
            // libmdb writes the values of each fetched row into these bound buffers, so they must
            // not be moved or resized while rows are fetched. The extra zero byte past bind_size
            // ends the text for the strlen in valueOf.
            buffers[c].assign(m_mdb->bind_size + 1, '\0');
            mdb_bind_column(def, int(c) + 1, buffers[c].data(), &lengths[c]);
        }
        auto columnIndex = [&](const CString& name) -> int {
            for (unsigned c = 0; c < ncols; ++c)
                if (EqualsNoCase(names[c], name))
                    return int(c);
            return -1;
        };
        std::vector<int> wanted;
        // An empty column list means the whole row in table order. Otherwise the result follows
        // the order of the list, and a column named twice appears twice.
        if (columns.empty()) {
            for (unsigned c = 0; c < ncols; ++c)
                wanted.push_back(int(c));
        }
        for (const CString& name : columns) {
            const int c = columnIndex(name);
            if (c < 0) {
                // The table definition is a raw pointer, so it has to be freed by hand before the
                // throw for an unknown column, here and in the loop over the conditions.
                mdb_free_tabledef(def);
                throw CDaoException(kDaoErrNoSuchColumn, "Item not found in this collection: '" + name + "'.");
            }
            wanted.push_back(c);
        }
        std::vector<int> condCols;
        for (const Condition& cond : conditions) {
            const int c = columnIndex(cond.column);
            if (c < 0) {
                mdb_free_tabledef(def);
                throw CDaoException(kDaoErrNoSuchColumn, "Item not found in this collection: '" + cond.column + "'.");
            }
            condCols.push_back(c);
        }

        std::vector<std::vector<DaoValue>> rows;
        mdb_rewind_table(def);
        while (mdb_fetch_row(def)) {
            auto valueOf = [&](int c) {
                DaoValue v;
                const int len = lengths[std::size_t(c)];
                // A length of 0 together with an empty buffer counts as Null, so an empty text and
                // a Null look the same to the caller.
                if (len > 0 || buffers[std::size_t(c)][0] != '\0') {
                    v.isNull = false;
                    // The reported length is used while it lies between 1 and bind_size; otherwise
                    // the text runs to its first zero byte.
                    const int n = len > 0 && std::size_t(len) <= m_mdb->bind_size ? len : int(std::strlen(buffers[std::size_t(c)].data()));
                    v.text = CString(buffers[std::size_t(c)].data(), n);
                }
                return v;
            };
            bool match = true;
            // The conditions are joined by AND, and the loop stops at the first one that fails. A
            // Null matches no condition. A numeric condition compares the leading whole number of
            // the text, so "12.0" matches 12.
            for (std::size_t k = 0; k < conditions.size() && match; ++k) {
                const DaoValue v = valueOf(condCols[k]);
                if (v.isNull)
                    match = false;
                else if (conditions[k].isText)
                    match = EqualsNoCase(v.text, conditions[k].text);
                else
                    match = std::strtoll(v.text.c_str(), nullptr, 10) == conditions[k].number;
            }
            if (!match)
                continue;
            std::vector<DaoValue> row;
            for (int c : wanted)
                row.push_back(valueOf(c));
            rows.push_back(std::move(row));
        }
        mdb_free_tabledef(def);
        return rows;
    }

private:
    MdbHandle* m_mdb = nullptr;
};

} // namespace

// A failure to open arrives as the CDaoException of the constructor, not as a null pointer.
std::unique_ptr<Backend> OpenJet(const CString& path) { return std::make_unique<JetBackend>(path); }
bool JetSupported() { return true; }
#else
// Null here means that the build has no libmdb, whatever the path; JetSupported lets a caller find
// that out beforehand.
std::unique_ptr<Backend> OpenJet(const CString&) { return nullptr; }
bool JetSupported() { return false; }
#endif

} // namespace platform::dao
