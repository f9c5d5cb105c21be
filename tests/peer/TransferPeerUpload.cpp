// The upload requests of the transfer peer: 203 a file, 213 a folder. A
// resumed file is answered with the resume record of the file already there.
#include "tests/peer/TransferPeer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace peer {

void TransferPeer::SetUploadRules(UploadRules rules)
{
    // Each request copies the rules when it is accepted, so a change does not touch uploads
    // already agreed on.
    std::lock_guard<std::mutex> lock(mutex_);
    uploadRules_ = std::move(rules);
}

Reply TransferPeer::Upload(const Transaction& t)
{
    auto path = Resolve(t.fields);
    if (!path)
        return Reply::Error(1, "Bad upload path.");
    UploadRules rules;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        rules = uploadRules_;
    }
    FieldList reply;
    std::uint32_t from = 0;
    // A missing field 204 compares unequal to 1 and means a new upload.
    bool resume = t.fields.Integer(204) == 1u;
    if (resume) {
        struct stat st {};
        if (stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return Reply::Error(1, "Nothing to resume.");
        // With 300 bytes already there, the record tells the client 300 and the receiver is set to
        // go on from 300.
        from = std::uint32_t(st.st_size);
        reply.Add(203, ResumeRecord(from));
    } else if (!rules.discard) {
        // Creating the empty file now lets a bad target fail in the reply, before a reference or
        // slot is taken. With discard, the disk is left alone here.
        int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return Reply::Error(1, "Cannot create the file.");
        close(fd);
    }
    std::uint32_t ref = NewRef(reply);
    // Registered before the reply goes out, so the client's connection finds its reference.
    transfers_.AcceptFile(ref, *path, from, rules);
    return Reply::Ok(reply);
}

Reply TransferPeer::UploadFolder(const Transaction& t)
{
    auto path = Resolve(t.fields);
    if (!path)
        return Reply::Error(1, "Bad upload path.");
    UploadRules rules;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        rules = uploadRules_;
    }
    // A folder that already exists is kept with its contents.
    mkdir(path->c_str(), 0755);
    FieldList reply;
    std::uint32_t ref = NewRef(reply);
    // Without field 220 the item count is 0.
    transfers_.AcceptFolder(ref, *path, t.fields.Integer(220).value_or(0), rules);
    return Reply::Ok(reply);
}

} // namespace peer
