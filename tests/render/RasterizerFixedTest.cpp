// SPDX-License-Identifier: GPL-3.0-or-later
// The reciprocal division every step of the rasterizer goes through must equal C++'s
// truncating division for every divisor and numerator the steps can produce.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/RasterizerFixed.h"

namespace {

TEST(RasterizerFixed, DivisorTruncatesExactlyLikeDivision) {
    const int64_t limit = (int64_t(1) << 32) - 1;  // largest numerator magnitude
    std::vector<int> divisors = {1, 2, 3, 7, 28, 56, 255, 2047, 2048, 2049, 40000, 65535, 65536};
    unsigned state = 99;
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        divisors.push_back(int(state % 65536) + 1);
    }
    int failures = 0;
    for (int n : divisors) {
        const rasterizer::Divisor divisor(n);
        std::vector<int64_t> numerators = {0, 1, limit, limit / n * n, limit / n * n - 1};
        for (int64_t k : {int64_t(1), int64_t(2), int64_t(65535), limit / n})
            for (int64_t delta : {-1, 0, 1}) numerators.push_back(k * n + delta);
        for (int i = 0; i < 50; ++i) {
            state = state * 1103515245u + 12345u;
            numerators.push_back(int64_t(state) * 65536 % limit);
        }
        for (int64_t a : numerators) {
            for (int64_t signedA : {a, -a}) {
                if (signedA > limit || signedA < -limit) continue;
                const int64_t want = signedA / n;
                const int64_t got = divisor.divide(signedA);
                if (want != got && failures++ < 10)
                    ADD_FAILURE() << signedA << " / " << n << ": expected " << want << ", got "
                                  << got;
            }
        }
    }
}

// Steps of texture positions: a 16-bit difference shifted by 16 and divided, wrapped to 32
// bits, through a product that must not need more than 64 bits.
TEST(RasterizerFixed, ShiftedDivisionTruncatesExactlyForEveryDifference) {
    int failures = 0;
    for (int n : {1, 2, 3, 28, 29, 56, 57, 255, 2047, 2048, 40000, 65535, 65536}) {
        const rasterizer::Divisor divisor(n);
        for (int d = -65535; d <= 65535; ++d) {
            const auto want = uint32_t(int64_t(d) * 65536 / n);
            const uint32_t got = divisor.divideShifted(d);
            if (want != got && failures++ < 10)
                ADD_FAILURE() << "(" << d << " << 16) / " << n << ": expected " << want
                              << ", got " << got;
        }
    }
}

}  // namespace
