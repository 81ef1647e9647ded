#include <gtest/gtest.h>

// Placeholder until the library has its first classes.
TEST(Skeleton, Builds) { SUCCEED(); }
