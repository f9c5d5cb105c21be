/*
 * Answers a client's folder requests from a real directory tree under root_. Install registers
 * Handle for seven request types; Handle refuses unparsable fields, then serves the request itself
 * or passes it to List, Info or SetInfo. Item and Folder turn the name and path fields into a file
 * system path, refusing any level or name that is not a plain single component. Comments are not
 * stored on disk but in a map guarded by mutex_ and keyed by the path below the root.
 */
#include "tests/peer/FolderRequests.h"

#include "tests/peer/FileKinds.h"
#include "tests/peer/FlatFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace peer {

namespace {

// A name must be exactly one path component: "..", "a/b" and the empty name would lead to another
// place than a child of the folder.
bool IsSafeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

Reply Refused(const char* text) { return Reply::Error(1, text); }

// The 8-byte date form: u16 year, u16 0, u32 seconds since the year began.
Bytes Stamp(int year, std::uint32_t seconds)
{
    Bytes b;
    PutU16(b, std::uint16_t(year));
    PutU16(b, 0);
    PutU32(b, seconds);
    return b;
}

} // namespace

FolderRequests::FolderRequests(std::string root) : root_(std::move(root)) {}

void FolderRequests::Install(MirolanServer& server)
{
    // The handlers capture `this`, so this object must outlive the server's use of them.
    for (std::uint16_t type : {200, 204, 205, 206, 207, 208, 209})
        server.OnRequest(type, [this](const Transaction& t) { return Handle(t); });
}

std::string FolderRequests::Comment(const std::string& relative) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto i = comments_.find(relative);
    return i == comments_.end() ? std::string() : i->second;
}

Bytes FolderRequests::Entry(const std::string& type, const std::string& creator, std::uint32_t size,
                            const std::string& name)
{
    // 20 fixed bytes, then the name. Type and creator are cut to four characters but not padded,
    // so callers must pass at least four.
    Bytes b;
    PutText(b, type.substr(0, 4));
    PutText(b, creator.substr(0, 4));
    PutU32(b, size);
    PutU32(b, 0);
    PutU16(b, 0);
    PutU16(b, std::uint16_t(name.size()));
    PutText(b, name);
    return b;
}

std::optional<std::string> FolderRequests::Folder(const FieldList& f, std::uint16_t id) const
{
    std::string path = root_;
    // No path field means the root itself, while a malformed path gives nullopt, which callers
    // turn into a refusal.
    if (!f.Has(id))
        return path;
    auto levels = ParsePathList(f.Data(id));
    if (!levels)
        return std::nullopt;
    for (const std::string& level : *levels) {
        if (!IsSafeName(level))
            return std::nullopt;
        path += "/" + level;
    }
    return path;
}

std::optional<std::string> FolderRequests::Item(const FieldList& f) const
{
    auto folder = Folder(f, 202);
    std::string name = f.Text(201);
    if (!folder || !IsSafeName(name))
        return std::nullopt;
    return *folder + "/" + name;
}

std::string FolderRequests::Relative(const std::string& path) const
{
    // Drops the root and the slash after it: with root "/tmp/r", "/tmp/r/a/b" becomes "a/b". The
    // root itself gives an empty string.
    return path.size() > root_.size() ? path.substr(root_.size() + 1) : std::string();
}

Reply FolderRequests::Handle(const Transaction& t)
{
    if (!t.fieldsValid)
        return Refused("Bad request.");
    std::error_code ec;
    switch (t.Type()) {
    case 200:
        return List(t.fields);
    case 206:
        return Info(t.fields);
    case 207:
        return SetInfo(t.fields);
    case 204: {
        auto item = Item(t.fields);
        // symlink_status looks at the link and not its target, so an alias whose target is gone
        // can still be deleted.
        if (!item || !fs::exists(fs::symlink_status(*item)))
            return Refused("Cannot delete: no such item.");
        // Removes a folder with all its contents, but for an alias only the link, not what it
        // points to.
        fs::remove_all(*item, ec);
        return ec ? Refused("Cannot delete.") : Reply::Ok();
    }
    case 205: {
        auto item = Item(t.fields);
        // create_directory also returns false, without an error, when the folder exists already,
        // so that is refused too.
        if (!item || !fs::create_directory(*item, ec))
            return Refused("Cannot create the folder.");
        return Reply::Ok();
    }
    default: { // 208 move, 209 alias
        auto item = Item(t.fields);
        auto dest = Folder(t.fields, 212);
        if (!item || !dest || !fs::exists(*item) || !fs::is_directory(*dest))
            return Refused("Cannot move: no such item or folder.");
        std::string target = *dest + "/" + t.fields.Text(201);
        // Checked first because rename would replace an existing file without complaint. A
        // dangling alias also counts as taken.
        if (fs::exists(fs::symlink_status(target)))
            return Refused("An item of that name is there already.");
        if (t.Type() == 208)
            fs::rename(*item, target, ec);
        else
            fs::create_symlink(fs::absolute(*item), target, ec);
        return ec ? Refused("Cannot move.") : Reply::Ok();
    }
    }
}

Reply FolderRequests::List(const FieldList& f)
{
    auto folder = Folder(f, 202);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec))
        return Refused("No such folder.");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(*folder, ec))
        names.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting by bytes makes the reply repeatable.
    std::sort(names.begin(), names.end());
    FieldList reply;
    for (const std::string& name : names) {
        fs::path p = *folder + "/" + name;
        // Must come before the is_directory test, which follows links and would list an alias to a
        // folder as a folder.
        if (fs::is_symlink(p))
            reply.Add(200, Entry("alis", "MRLC", 0, name));
        else if (fs::is_directory(p))
            reply.Add(200, Entry("fldr", std::string(4, '\0'), 0, name));
        else {
            const FileKind kind = FileKindOf(name);
            reply.Add(200, Entry(std::string(kind.type), std::string(kind.creator), std::uint32_t(fs::file_size(p, ec)),
                                 name));
        }
    }
    return Reply::Ok(reply);
}

Reply FolderRequests::Info(const FieldList& f)
{
    auto item = Item(f);
    std::error_code ec;
    // Follows links, so an alias is described by its target and one with a missing target is
    // refused.
    if (!item || !fs::exists(*item, ec))
        return Refused("No such item.");
    const bool folder = fs::is_directory(*item, ec);
    const FileKind kind = FileKindOf(f.Text(201));
    FieldList reply;
    reply.AddText(201, f.Text(201));
    reply.AddText(205, folder ? std::string_view("Folder") : kind.text);
    reply.AddText(206, folder ? std::string_view("n/a") : kind.creator);
    if (!folder)
        reply.AddInteger(207, std::uint32_t(fs::file_size(*item, ec)));
    // Fixed dates instead of the file's own times, so replies are predictable: 86400 seconds into
    // 2026 is the start of 2 January, and twice that the start of 3 January.
    reply.Add(208, Stamp(2026, 86400));
    reply.Add(209, Stamp(2026, 2 * 86400));
    std::string comment = Comment(Relative(*item));
    if (!comment.empty())
        reply.AddText(210, comment);
    reply.AddText(213, folder ? std::string_view("fldr") : kind.type);
    return Reply::Ok(reply);
}

Reply FolderRequests::SetInfo(const FieldList& f)
{
    auto item = Item(f);
    std::error_code ec;
    if (!item || !fs::exists(fs::symlink_status(*item)))
        return Refused("No such item.");
    std::string path = *item;
    if (f.Has(211)) {
        std::string newName = f.Text(211);
        if (!IsSafeName(newName))
            return Refused("Bad name.");
        std::string renamed = fs::path(path).parent_path().string() + "/" + newName;
        fs::rename(path, renamed, ec);
        if (ec)
            return Refused("Cannot rename.");
        // The comment below must be filed under the new name, so a request that carries both
        // fields renames first.
        path = renamed;
    }
    if (f.Has(210)) {
        Bytes c = f.Data(210);
        std::lock_guard<std::mutex> lock(mutex_);
        // A single zero byte clears the comment. The entry stays in the map as an empty string,
        // which Info leaves out of its reply.
        comments_[Relative(path)] = c == Bytes{0} ? std::string() : ToText(c);
    }
    return Reply::Ok();
}

} // namespace peer
