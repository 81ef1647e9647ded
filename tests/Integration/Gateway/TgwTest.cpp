#include <gtest/gtest.h>
TEST(Tgw, Placeholder) {}
