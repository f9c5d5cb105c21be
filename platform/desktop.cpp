/*
 * Registers the program with a freedesktop-style desktop by writing files under the user's data
 * folder: one application entry, one MIME package for each document extension, and icons. Each
 * registration builds the full text it wants, compares it with what is on disk and writes only on
 * a difference, so the builders must give the same text for the same input. The queries read those
 * files back and look for the same strings the builders produce, which ties the two sides
 * together: a change in quoting or layout must be made in both. Separately, a table of MIME types
 * in the mime.types style is parsed once per path and answers look-ups by extension.
 */
#include "platform/desktop.h"
#include "platform/desktop_icon.h"

#include "platform/files.h"
#include "platform/shell.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace platform::desktop {

namespace {

// Changes ASCII letters only, whatever the locale; bytes of UTF-8 sequences pass through
// untouched.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// False when the file cannot be opened or a read fails; in the second case out may hold the part
// read so far.
bool ReadText(const std::string& path, std::string& out)
{
    out.clear();
    int fd;
    if (files::Open(path, files::Access::Read, files::Disposition::OpenExisting, fd))
        return false;
    char buffer[8192];
    std::uint64_t pos = 0;
    bool ok = true;
    for (;;) {
        std::size_t n;
        if (files::ReadAt(fd, pos, buffer, sizeof buffer, n)) {
            ok = false;
            break;
        }
        out.append(buffer, n);
        pos += n;
        // A short block marks the end of the file. The size limit stops a huge file after 129
        // blocks, 1056768 bytes, and still reports success with the text cut there.
        if (n < sizeof buffer || out.size() > (1u << 20))
            break;
    }
    files::Close(fd);
    return ok;
}

// Creates each level in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the leading
// slash, and an empty path makes nothing and succeeds. A level that exists already is no failure.
bool MakeFolders(const std::string& path)
{
    std::size_t pos = 1;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        files::Error e = files::MakeFolder(path.substr(0, slash));
        if (e && e != EEXIST)
            return false;
        pos = slash + 1;
    }
    return true;
}

// Written beside the old file and renamed over it, so a reader never sees half.
bool WriteText(const std::string& path, const std::string& text)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || !MakeFolders(path.substr(0, slash)))
        return false;
    // In the same folder as the target, so the rename stays within one file system; the process id
    // keeps two running copies of the program from sharing a temporary file.
    std::string temp = path + ".new" + std::to_string(::getpid());
    // A leftover from an earlier process with the same id would make the exclusive creation fail.
    files::RemoveFile(temp);
    int fd;
    if (files::CreateExclusive(temp, 0644, fd))
        return false;
    std::size_t done;
    bool ok = files::WriteAt(fd, 0, text.data(), text.size(), done) == 0;
    // Close comes first in the expression so that the descriptor is released even after a failed
    // write; its own error counts as a failure too.
    ok = files::Close(fd) == 0 && ok;
    ok = ok && files::Rename(temp, path) == 0;
    if (!ok)
        files::RemoveFile(temp);
    return ok;
}

// The program as one Exec argument: quoted, with the characters that keep a
// meaning inside quotes escaped, then the string-level escapes of the file.
bool QuoteExec(const std::string& program, std::string& out)
{
    out = "\"";
    for (char c : program) {
        // A line break would end the Exec line early, so such a path is refused rather than
        // altered.
        if (c == '\n' || c == '\r' || c == '\0')
            return false;
        if (c == '"' || c == '`' || c == '$')
            out += "\\\\";          // a quoted-argument escape, itself escaped
        else if (c == '\\')
            out += "\\\\\\";        // the same for the backslash itself
        else if (c == '%')
            out += '%';
        // Added after any prefix: a$b comes out as a\\$b, one backslash as four, and % as %%,
        // since a single % would start a field code.
        out += c;
    }
    out += '"';
    return true;
}

std::string XmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Other control characters, line breaks among them, are dropped. The cast matters
            // where char is signed: without it, bytes of 0x80 and up would be negative and UTF-8
            // text would vanish.
            if ((unsigned char)c >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

// Gives the raw text after "key=" for the first match in the main group, with no unescaping, or an
// empty string if there is none. Keys of the same name in other groups, such as actions, are
// passed over.
std::string EntryValue(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    std::string line;
    bool inMain = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            inMain = line == "[Desktop Entry]";
            continue;
        }
        if (inMain && line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    }
    return std::string();
}

std::vector<std::string> SplitList(const std::string& value)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < value.size()) {
        std::size_t semi = value.find(';', pos);
        if (semi == std::string::npos)
            semi = value.size();
        // Empty items are left out, so "a;;b;" gives a and b, and the closing semicolon that
        // EntryText writes adds nothing.
        if (semi > pos)
            out.push_back(value.substr(pos, semi - pos));
        pos = semi + 1;
    }
    return out;
}

// One to 15 ASCII letters or digits. The extension goes into a file name and, unescaped, into XML,
// so slashes, dots, quotes and markup must be kept out before either is built.
bool PlainExtension(const std::string& ext)
{
    if (ext.empty() || ext.size() > 15)
        return false;
    for (char c : ext)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Not waited for: the desktop reads the new cache when it is there, and the
// program's windows never wait on it. Once for all the types a start wrote.
void RefreshMimeDatabase()
{
    if (shell::HasProgram("update-mime-database"))
        shell::Run({"update-mime-database", files::DataHome() + "/mime"}, false, nullptr);
}

// A start finds what it would write already there: nothing is written.
bool Holds(const std::string& path, const std::string& text)
{
    // A file that is missing or unreadable counts as different, which leads the caller to write
    // it.
    std::string now;
    return ReadText(path, now) && now == text;
}

} // namespace

std::string EntryPath()
{
    return files::DataHome() + "/applications/mirolan.desktop";
}

// Lower-cased, so "TXT" and "txt" share one package file.
std::string MimePackagePath(const std::string& extension)
{
    return files::DataHome() + "/mime/packages/mirolan-" + Lower(extension) + ".xml";
}

std::string DocumentMimeType(const std::string& extension)
{
    return "application/x-mirolan-" + Lower(extension);
}

std::string SchemeMimeType(const std::string& scheme)
{
    return "x-scheme-handler/" + Lower(scheme);
}

// An empty result means the path could not be quoted. Each type is followed by a semicolon, the
// last one too, and %u has the desktop pass a single URL or file.
std::string EntryText(const std::string& programPath, const std::vector<std::string>& mimeTypes)
{
    std::string exec;
    if (!QuoteExec(programPath, exec))
        return std::string();
    std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=Mirolan\n"
        "Comment=Chat and file sharing on Mirolan servers\n"
        "Exec=" + exec + " %u\n"
        "Terminal=false\n"
        // Its windows' WM_CLASS: task bars group them under this entry.
        "StartupWMClass=Mirolan\n"
        "Icon=" + std::string(kIconName) + "\n"
        "Categories=Network;Chat;FileTransfer;\n"
        "MimeType=";
    for (const std::string& m : mimeTypes)
        text += m + ";";
    text += "\n";
    return text;
}

std::string MimePackageText(const std::string& extension, const std::string& description)
{
    // The extension goes into the pattern as it is, so callers check it with PlainExtension first;
    // only the description is escaped.
    std::string ext = Lower(extension);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + DocumentMimeType(ext) + "\">\n";
    if (!description.empty())
        text += "    <comment>" + XmlEscape(description) + "</comment>\n";
    text += "    <glob pattern=\"*." + ext + "\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n";
    return text;
}

bool InstallIcon(int side, const std::vector<std::uint32_t>& argb)
{
    // An empty encoding is taken as failure and nothing is written.
    const std::string png = EncodePng(side, side, argb);
    if (png.empty())
        return false;
    return Holds(IconPath(side), png) || WriteText(IconPath(side), png);
}

std::vector<std::string> ListedMimeTypes()
{
    std::string text;
    if (!ReadText(EntryPath(), text))
        return {};
    return SplitList(EntryValue(text, "MimeType"));
}

bool RegisterHandler(const std::string& programPath, const std::string& mimeType)
{
    // A semicolon would split the type into two list items, and a line break would add lines of
    // its own to the entry.
    if (programPath.empty() || mimeType.empty() || mimeType.find_first_of(";\n\r") != std::string::npos)
        return false;
    // The types already listed are carried over, so registering a second one keeps the first.
    // Everything else in the entry is built anew, including the program path, so changes made
    // there by hand are lost.
    std::vector<std::string> types = ListedMimeTypes();
    bool listed = false;
    for (const std::string& t : types)
        listed = listed || t == mimeType;
    if (!listed)
        types.push_back(mimeType);
    std::string text = EntryText(programPath, types);
    return !text.empty() && (Holds(EntryPath(), text) || WriteText(EntryPath(), text));
}

bool IsHandlerRegistered(const std::string& programPath, const std::string& mimeType)
{
    std::string text;
    if (!ReadText(EntryPath(), text))
        return false;
    std::string exec;
    // Compared in escaped form, as EntryValue returns it. An entry that starts a program at
    // another path therefore does not count as registered.
    if (!QuoteExec(programPath, exec) || EntryValue(text, "Exec") != exec + " %u")
        return false;
    for (const std::string& t : SplitList(EntryValue(text, "MimeType")))
        if (t == mimeType)
            return true;
    return false;
}

// The result has one value per type, in the order given: true if its package was already right or
// has just been written, false for an unsuitable extension or a failed write.
std::vector<bool> RegisterDocumentTypes(const std::vector<DocumentType>& types)
{
    std::vector<bool> registered;
    bool written = false;
    for (const DocumentType& type : types) {
        bool holds = false;
        if (PlainExtension(type.extension)) {
            const std::string path = MimePackagePath(type.extension);
            const std::string text = MimePackageText(type.extension, type.description);
            holds = Holds(path, text);
            if (!holds && WriteText(path, text))
                holds = written = true;
        }
        registered.push_back(holds);
    }
    // Only a package that changed calls for a new cache; a start that found them all in place runs
    // no program.
    if (written)
        RefreshMimeDatabase();
    return registered;
}

bool IsDocumentTypeRegistered(const std::string& extension)
{
    if (!PlainExtension(extension))
        return false;
    std::string text;
    if (!ReadText(MimePackagePath(extension), text))
        return false;
    // The description is not looked at, so a package with an outdated comment still counts as
    // registered here, while RegisterDocumentTypes would rewrite it.
    return text.find("<mime-type type=\"" + DocumentMimeType(extension) + "\">") != std::string::npos
        && text.find("<glob pattern=\"*." + Lower(extension) + "\"/>") != std::string::npos;
}

// Each line holds a type and then its extensions: "text/plain txt ASC # note" maps txt and asc to
// text/plain. A type without extensions adds nothing.
std::map<std::string, std::string> ReadMimeTable(std::istream& in)
{
    std::map<std::string, std::string> byExtension;
    std::string line;
    while (std::getline(in, line)) {
        std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string type, ext;
        if (!(words >> type))
            continue;
        // emplace keeps an existing entry, so the first type listed for an extension wins.
        while (words >> ext)
            byExtension.emplace(Lower(ext), type);
    }
    return byExtension;
}

std::string MimeTypeForExtension(const std::string& extension, const std::string& table)
{
    // Kept by table path until the process ends, so later changes to the file are not seen. A file
    // that cannot be opened is remembered as an empty table.
    static std::map<std::string, std::map<std::string, std::string>> cache;
    auto it = cache.find(table);
    if (it == cache.end()) {
        std::ifstream in(table);
        it = cache.emplace(table, ReadMimeTable(in)).first;
    }
    auto found = it->second.find(Lower(extension));
    return found == it->second.end() ? std::string() : found->second;
}

} // namespace platform::desktop
