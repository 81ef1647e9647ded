/*
 * Keeps the failure paths of the decimal scanner templates out of line: code 1 reports missing
 * digits, code 2 a value outside its bounds.
 */
#include "MScanDecimal.h"

namespace MScanDetail
{
void RaiseNoDigits()
{
    MException::Raise(1, "Invalid integer value, no digits found");
}

void RaiseSignedOutOfBounds(int64_t minimum, int64_t value, int64_t maximum)
{
    // int64_t may be a plain long on some platforms, so the casts make the arguments match %lld.
    MException::Raise(2, "Out of bounds integer value(%lld <= %lld <= %lld)", static_cast<long long>(minimum),
                      static_cast<long long>(value), static_cast<long long>(maximum));
}

void RaiseUnsignedOutOfBounds(uint64_t minimum, uint64_t value, uint64_t maximum)
{
    MException::Raise(2, "Out of bounds integer value(%llu <= %llu <= %llu)",
                      static_cast<unsigned long long>(minimum), static_cast<unsigned long long>(value),
                      static_cast<unsigned long long>(maximum));
}
} // namespace MScanDetail
