// SPDX-License-Identifier: GPL-3.0-or-later
// The bounded reader every whole-file read goes through: what it refuses before reading a byte,
// and what it tells its callers about why (the loader, settings and recovery each word it).
#include "data/FileAccess.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formats/GameFormats.h"
#include "support/TempFolder.h"

namespace {

constexpr uint64_t LIMIT = 100;

bool refuseAllocation() { return true; }

struct Case {
    const char* name;
    std::function<void()> make;  // makes "f" in the working directory
    bool (*allocationFails)();
    ReadFailure failure;
    bool opened;
    int systemError;
    uint64_t size;
};

void writeSized(size_t size) { ASSERT_TRUE(formats::writeFile("f", std::vector<uint8_t>(size, 0x5A))); }

TEST(FileAccess, ReadsARegularFileWithinTheBoundAndSaysWhyItReadsNoOther) {
    const Case cases[] = {
        {"a regular file", [] { writeSized(40); }, nullptr, ReadFailure::None, true, 0, 40},
        {"an empty file", [] { writeSized(0); }, nullptr, ReadFailure::None, true, 0, 0},
        {"exactly the bound", [] { writeSized(LIMIT); }, nullptr, ReadFailure::None, true, 0, LIMIT},
        {"one byte over the bound", [] { writeSized(LIMIT + 1); }, nullptr, ReadFailure::TooLarge, true, 0, LIMIT + 1},
        {"no memory for its bytes", [] { writeSized(40); }, refuseAllocation, ReadFailure::OutOfMemory, true, 0, 40},
        {"no file", [] {}, nullptr, ReadFailure::CannotOpen, false, ENOENT, 0},
        {"a folder", [] { ASSERT_EQ(0, mkdir("f", 0700)); }, nullptr, ReadFailure::NotAFile, true, 0, 0},
        // Opened without blocking, so a FIFO without a writer is refused, not waited on.
        {"a FIFO", [] { ASSERT_EQ(0, mkfifo("f", 0600)); }, nullptr, ReadFailure::NotAFile, true, 0, 0},
        {"a socket, which cannot even be opened",
         [] {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strcpy(address.sun_path, "f");
             ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
             close(fd);
         },
         nullptr, ReadFailure::NotAFile, false, ENXIO, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryWorkingDir dir;
        ASSERT_FALSE(dir.path().empty());
        c.make();
        std::vector<uint8_t> bytes(7, 1);  // whatever it held before goes
        const FileRead read = readRegularFile("f", LIMIT, bytes, c.allocationFails);
        EXPECT_EQ(int(c.failure), int(read.failure));
        EXPECT_EQ(c.opened, read.opened);
        EXPECT_EQ(c.systemError, read.systemError) << std::strerror(read.systemError);
        EXPECT_EQ(c.size, read.size);
        const std::vector<uint8_t> expected = c.failure == ReadFailure::None ? std::vector<uint8_t>(size_t(c.size), 0x5A)
                                                                              : std::vector<uint8_t>();
        EXPECT_TRUE(expected == bytes) << "got " << bytes.size() << " bytes, expected " << expected.size();
    }
}

}  // namespace
