// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor a whole `tervala-tool` process on a map is compared with: the file read whole, its
 * CRC-32 computed with zlib, and the same bytes written durably to another file, as plainly as
 * C allows: a temporary file in the target's folder, one write, fsync, rename over the target,
 * fsync of the folder. Prints the CRC-32 so that nothing of it can be left out.
 *
 * usage: copy-crc-durable IN OUT */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

static int fail(const char* what, const char* path) {
    fprintf(stderr, "copy-crc-durable: %s %s: %s\n", what, path, strerror(errno));
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fputs("usage: copy-crc-durable IN OUT\n", stderr);
        return 2;
    }
    const char *in = argv[1], *out = argv[2];

    const int fd = open(in, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return fail("cannot read", in);
    const size_t size = (size_t)st.st_size;
    unsigned char* bytes = malloc(size ? size : 1);
    if (!bytes) return fail("no memory for", in);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot read", in);
        done += (size_t)n;
    }
    close(fd);
    const unsigned long crc = crc32(crc32(0L, Z_NULL, 0), bytes, (uInt)size);

    /* The temporary file beside the target, so that the rename stays on one file system. */
    const size_t length = strlen(out);
    char* temp = malloc(length + 8);
    char* folder = malloc(length + 2);
    if (!temp || !folder) return fail("no memory for", out);
    memcpy(temp, out, length);
    memcpy(temp + length, ".XXXXXX", 8);
    const char* slash = strrchr(out, '/');
    if (!slash) {
        strcpy(folder, ".");
    } else if (slash == out) {
        strcpy(folder, "/");
    } else {
        memcpy(folder, out, (size_t)(slash - out));
        folder[slash - out] = '\0';
    }

    const int tf = mkstemp(temp);
    if (tf < 0) return fail("cannot create", temp);
    for (done = 0; done < size;) {
        const ssize_t n = write(tf, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write", temp);
        done += (size_t)n;
    }
    if (fsync(tf) != 0 || close(tf) != 0) return fail("cannot flush", temp);
    if (rename(temp, out) != 0) return fail("cannot rename to", out);
    const int df = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (df < 0 || fsync(df) != 0) return fail("cannot flush", folder);
    close(df);

    printf("%08lx\n", crc);
    free(bytes);
    free(temp);
    free(folder);
    return 0;
}
