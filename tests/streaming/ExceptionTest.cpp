#include "streaming/library/Boundary.h"
#include "streaming/library/CFSException.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/CNetworkException.h"
#include "streaming/library/CPersistenceException.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/CThreadException.h"
#include "streaming/library/OSErrorTable.h"

#include "platform/system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

using namespace Orvix;

namespace {

struct Row {
    std::int32_t osError;
    std::uint32_t code;
};

std::int32_t E(std::errc e) { return std::int32_t(e); }

std::int32_t Lookup(platform::system::HostError e) { return platform::system::HostErrorNumbers(e).front(); }

class OSErrorRows : public ::testing::TestWithParam<Row> {};

TEST_P(OSErrorRows, CodeOneTakesTheTablesCode)
{
    CException e(1, std::uint32_t(GetParam().osError));
    EXPECT_EQ(e.Code(), GetParam().code);
    EXPECT_EQ(e.OSError(), std::uint32_t(GetParam().osError));
}

INSTANTIATE_TEST_SUITE_P(HostNumbers, OSErrorRows, ::testing::Values(
    Row{0, 0},
    Row{E(std::errc::not_enough_memory), 0x20000},
    Row{E(std::errc::no_such_file_or_directory), 0x30000},
    Row{E(std::errc::not_a_directory), 0x30003},
    Row{E(std::errc::permission_denied), 0x30001},
    Row{E(std::errc::operation_not_permitted), 0x30001},
    Row{E(std::errc::cross_device_link), 0x30006},
    Row{E(std::errc::read_only_file_system), 0x30007},
    Row{E(std::errc::device_or_resource_busy), 0x30009},
    Row{E(std::errc::file_exists), 0x3000b},
    Row{E(std::errc::no_space_on_device), 0x3000c},
    Row{E(std::errc::invalid_argument), 0x3000d},
    Row{E(std::errc::filename_too_long), 0x3000d},
    Row{E(std::errc::io_error), 0x3000f},
    Row{E(std::errc::connection_aborted), 0x4000a},
    Row{E(std::errc::address_in_use), 0x40000},
    Row{E(std::errc::address_not_available), 0x40000},
    Row{E(std::errc::network_down), 0x40005},
    Row{E(std::errc::network_unreachable), 0x40005},
    Row{E(std::errc::network_reset), 0x40005},
    Row{E(std::errc::connection_reset), 0x40006},
    Row{E(std::errc::no_buffer_space), 0x40006},
    Row{E(std::errc::already_connected), 0x40006},
    Row{E(std::errc::not_connected), 0x40006},
    Row{E(std::errc::broken_pipe), 0x40006},
    Row{E(std::errc::timed_out), 0x40007},
    Row{E(std::errc::connection_refused), 0x40008},
    Row{E(std::errc::host_unreachable), 0x40005},
    Row{Lookup(platform::system::HostError::HostNotFound), 0x40009},
    Row{Lookup(platform::system::HostError::TryAgain), 0x40009},
    Row{E(std::errc::no_such_process), 0x70001},
    Row{E(std::errc::resource_unavailable_try_again), 0x70000},
    // not in the table
    Row{E(std::errc::bad_file_descriptor), 0},
    Row{123456, 0}));

TEST(CException, OnlyCodeOneIsTranslatedAndOnlyOnce)
{
    CException kept(2, std::uint32_t(E(std::errc::not_enough_memory)));
    EXPECT_EQ(kept.Code(), 2u);
    CException network(0x40006, std::uint32_t(E(std::errc::no_space_on_device)));
    CException copy(network);
    EXPECT_EQ(copy.Code(), 0x40006u);
    CStreamException translated(network, 3);
    EXPECT_EQ(translated.Code(), 0x40006u);
    EXPECT_EQ(translated.OSError(), std::uint32_t(E(std::errc::no_space_on_device)));
    EXPECT_EQ(translated.Operation(), 3);
}

TEST(CException, WhatIsTheSameForEveryClass)
{
    const char* text = "WrenframeBug - Unknown failure";
    EXPECT_EQ(CException(0, 0).What(), CString(text));
    EXPECT_EQ(CThreadException(0x70000, 0, 0).What(), CString(text));
    EXPECT_EQ(CMessageException(3, 0, 2).What(), CString(text));
    EXPECT_EQ(CNetworkException(3, 0, 1, CNetAddress()).What(), CString(text));
    EXPECT_EQ(CFSException(1, 2, 23, CString("p")).What(), CString(text));
    EXPECT_EQ(CPersistenceException(3, 0, 2).What(), CString(text));
}

TEST(Boundary, TranslatesByClass)
{
    const std::uint32_t noFile = std::uint32_t(E(std::errc::no_such_file_or_directory));
    // the module's own class passes unchanged
    try {
        AtBoundary<CStreamException>(3, []() -> int { throw CStreamException(0x60000, 0, 1); });
        FAIL();
    } catch (const CStreamException& e) {
        EXPECT_EQ(e.Code(), 0x60000u);
        EXPECT_EQ(e.Operation(), 1);
    }
    // another library class keeps code and OS error, loses its path
    try {
        AtBoundary<CStreamException>(3, [&] { throw CFSException(1, noFile, 23, CString("/x")); });
        FAIL();
    } catch (const CFSException&) {
        FAIL() << "the file-system class must not leave a stream boundary";
    } catch (const CStreamException& e) {
        EXPECT_EQ(e.Code(), 0x30000u);
        EXPECT_EQ(e.OSError(), noFile);
        EXPECT_EQ(e.Operation(), 3);
    }
    // anything else is code 3, OS error 0
    for (int kind = 0; kind < 2; kind++) {
        try {
            AtBoundary<CFSException>(17, [&] {
                if (kind == 0)
                    throw std::bad_alloc();
                throw std::runtime_error("x");
            }, CString("/p"));
            FAIL();
        } catch (const CFSException& e) {
            EXPECT_EQ(e.Code(), 3u);
            EXPECT_EQ(e.OSError(), 0u);
            EXPECT_EQ(e.Operation(), 17);
            EXPECT_EQ(e.Path(), CString("/p"));
        }
    }
}

} // namespace
