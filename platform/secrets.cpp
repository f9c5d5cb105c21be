#include "platform/secrets.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

namespace platform::secrets {

namespace {

class MemoryStore final : public Store {
public:
    Error Get(const Key& key, std::string& outPassword, bool& outFound) override
    {
        auto it = mItems.find({key.address, key.login});
        outFound = it != mItems.end();
        outPassword = outFound ? it->second : std::string();
        return 0;
    }
    Error Put(const Key& key, const std::string& password) override
    {
        mItems[{key.address, key.login}] = password;
        return 0;
    }
    Error Remove(const Key& key) override
    {
        mItems.erase({key.address, key.login});
        return 0;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> mItems;
};

constexpr char kMagic[4] = {'M', 'L', 'P', 'W'};

bool TakeText(const std::uint8_t*& p, const std::uint8_t* end, std::string& out)
{
    if (end - p < 2)
        return false;
    const std::size_t n = std::size_t(p[0]) << 8 | p[1];
    p += 2;
    if (std::size_t(end - p) < n)
        return false;
    out.assign(reinterpret_cast<const char*>(p), n);
    p += n;
    return true;
}

void PutText(std::string& out, const std::string& text)
{
    // texts come from 255-character fields; a longer one is cut, never wrapped
    const std::size_t n = text.size() > 0xFFFF ? 0xFFFF : text.size();
    out.push_back(char(n >> 8));
    out.push_back(char(n & 0xFF));
    out.append(text, 0, n);
}

} // namespace

std::unique_ptr<Store> NewMemoryStore()
{
    return std::make_unique<MemoryStore>();
}

bool ParseFile(const void* data, std::size_t size, std::vector<Record>& out)
{
    const std::uint8_t* p = static_cast<const std::uint8_t*>(data);
    if (!p || size < 8)
        return false;
    const std::uint8_t* end = p + size;
    for (int i = 0; i < 4; i++)
        if (p[i] != std::uint8_t(kMagic[i]))
            return false;
    const std::uint32_t count = std::uint32_t(p[4]) << 24 | std::uint32_t(p[5]) << 16 | std::uint32_t(p[6]) << 8 | p[7];
    p += 8;
    // each record takes at least 6 bytes: a count beyond that is a lie
    if (count > std::size_t(end - p) / 6)
        return false;
    std::vector<Record> records;
    records.reserve(count);
    for (std::uint32_t i = 0; i < count; i++) {
        Record r;
        if (!TakeText(p, end, r.key.address) || !TakeText(p, end, r.key.login) || !TakeText(p, end, r.password))
            return false;
        records.push_back(std::move(r));
    }
    if (p != end)
        return false;
    out = std::move(records);
    return true;
}

std::string FormatFile(const std::vector<Record>& records)
{
    std::string out(kMagic, 4);
    const std::uint32_t n = std::uint32_t(records.size());
    out.push_back(char(n >> 24));
    out.push_back(char(n >> 16 & 0xFF));
    out.push_back(char(n >> 8 & 0xFF));
    out.push_back(char(n & 0xFF));
    for (const Record& r : records) {
        PutText(out, r.key.address);
        PutText(out, r.key.login);
        PutText(out, r.password);
    }
    return out;
}

std::string DefaultFilePath()
{
    std::string base;
    const char* d = std::getenv("XDG_DATA_HOME");
    if (d && d[0] == '/') {
        base = d;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return std::string();
        base = std::string(home) + "/.local/share";
    }
    return base + "/mirolan/tracker-passwords";
}

std::unique_ptr<Store> OpenSessionStore()
{
    if (auto service = OpenSecretService())
        return service;
    const std::string path = DefaultFilePath();
    if (path.empty())
        return NewMemoryStore();
    return OpenFileStore(path);
}

} // namespace platform::secrets
