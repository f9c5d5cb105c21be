#include "streaming/datahandler/DataRefText.h"

#include <cstring>

namespace Orvix {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEncoded(std::string& out, const std::string& text)
{
    for (unsigned char c : text) {
        if (c > 0x20 && c < 0x7F && c != '%' && c != '&' && c != '=' && c != '/') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A '%' without two hex digits after it stays as it is.
std::string Decode(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Reads a decimal number the way strtoul does with base 10.
std::uint32_t ReadNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        value = value * 10 + std::uint64_t(text[i] - '0');
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    std::uint32_t v = std::uint32_t(value);
    return negative ? std::uint32_t(0u - v) : v;
}

} // namespace

bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name.size() > kTempFileNameLimit || name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string WriteDataRef(const SDataRef& ref)
{
    std::string out = kDataRefScheme;
    AppendEncoded(out, ref.host);
    out += '/';
    AppendEncoded(out, ref.path);
    out += "&port=" + std::to_string(ref.port);
    if (ref.fileSize != 0)
        out += "&filesize=" + std::to_string(ref.fileSize);
    out += "&refnum=" + std::to_string(ref.refNum);
    out += "&tempfile=";
    AppendEncoded(out, ref.tempFile);
    out += "&mimetype=";
    AppendEncoded(out, ref.mimeType);
    out += "&filetype=" + std::to_string(ref.fileType);
    return out;
}

bool ParseDataRef(const std::string& text, SDataRef& out)
{
    const std::size_t prefix = std::strlen(kDataRefScheme);
    if (text.size() > kDataRefTextLimit || text.compare(0, prefix, kDataRefScheme) != 0)
        return false;
    std::size_t slash = text.find('/', prefix);
    if (slash == std::string::npos)
        return false;
    SDataRef ref;
    ref.host = Decode(text.substr(prefix, slash - prefix));
    std::size_t amp = text.find('&', slash);
    ref.path = Decode(text.substr(slash + 1, amp == std::string::npos ? std::string::npos : amp - slash - 1));
    while (amp != std::string::npos) {
        std::size_t next = text.find('&', amp + 1);
        std::size_t begin = amp + 1;
        std::string segment = text.substr(begin, next == std::string::npos ? std::string::npos : next - begin);
        std::size_t eq = segment.find('=');
        if (eq != std::string::npos) {
            std::string key = segment.substr(0, eq);
            std::string value = Decode(segment.substr(eq + 1));
            if (value.size() > kDataRefFieldLimit)
                return false;
            if (key == "filesize")
                ref.fileSize = ReadNumber(value);
            else if (key == "refnum")
                ref.refNum = ReadNumber(value);
            else if (key == "port")
                ref.port = std::uint16_t(ReadNumber(value));
            else if (key == "tempfile")
                ref.tempFile = value;
            else if (key == "mimetype")
                ref.mimeType = value;
            else if (key == "filetype")
                ref.fileType = ReadNumber(value);
        }
        amp = next;
    }
    if (ref.host.empty() || ref.host.size() > kDataRefFieldLimit || ref.path.size() > kDataRefFieldLimit ||
        ref.host.find('\0') != std::string::npos || !IsPlainFileName(ref.tempFile))
        return false;
    out = std::move(ref);
    return true;
}

} // namespace Orvix
