/*
 * Tells whether an item's owner write bit is set, whoever asks; a failed stat leaves the answer
 * false.
 */
#include "platform/files.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform::files {

Error OwnerMayWrite(const std::string& path, bool& outWritable)
{
    outWritable = false;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    outWritable = (st.st_mode & S_IWUSR) != 0;
    return 0;
}

} // namespace platform::files
