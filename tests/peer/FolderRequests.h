// The peer's answers to listing and file requests from a real folder, so
// that a request which changes the folder shows in the next listing:
//
//   200 listing:   202 path -> one field 200 per entry (type, creator, size,
//                  4 zero bytes, u16 0, u16 name length, name), by name
//   204 delete:    201 name, 202 path (a folder with everything in it)
//   205 new folder: 201 name, 202 path
//   206 info:      201, 202 -> 201, 205, 206, 207 (files), 208, 209, 210, 213
//   207 set info:  201, 202, 211 new name, 210 comment
//   208 move:      201, 202, 212 destination
//   209 alias:     201, 202, 212 destination (a symbolic link there)
//
// Names that leave the folder are refused with an error and field 100.
//
//   peer::FolderRequests files(tempFolder);
//   files.Install(server);
#pragma once

#include "tests/peer/MirolanServer.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace peer {

class FolderRequests {
public:
    explicit FolderRequests(std::string root);
    void Install(MirolanServer& server);
    // The comment 207 stored for a path relative to the root ("a/b").
    std::string Comment(const std::string& relative) const;
    // One entry of a listing, as field 200 carries it.
    static Bytes Entry(const std::string& type, const std::string& creator, std::uint32_t size,
                       const std::string& name);

private:
    Reply Handle(const Transaction& t);
    Reply List(const FieldList& f);
    Reply Info(const FieldList& f);
    Reply SetInfo(const FieldList& f);
    // The folder of field id (202 or 212) below the root; nullopt when it leaves it.
    std::optional<std::string> Folder(const FieldList& f, std::uint16_t id) const;
    std::optional<std::string> Item(const FieldList& f) const;
    std::string Relative(const std::string& path) const;

    std::string root_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> comments_;
};

} // namespace peer
