/*
 * Rows made with new come from one shared pool, which is built on first use.
 */
#include "client/windows/admin/SMyAdminUserInfo.h"

#include "client/views/TRecordPool.h"

namespace {

TRecordPool<SMyAdminUserInfo>& Rows()
{
    static TRecordPool<SMyAdminUserInfo> rows;
    return rows;
}

} // namespace

// The struct is final, so the size is that of one row and goes unused.
void* SMyAdminUserInfo::operator new(std::size_t)
{
    return Rows().Allocate();
}

void SMyAdminUserInfo::operator delete(void* row)
{
    Rows().Free(row);
}
