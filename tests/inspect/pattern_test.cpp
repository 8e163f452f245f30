// Patterns: reading, describing, neighbours and conversions.
#include <gtest/gtest.h>
