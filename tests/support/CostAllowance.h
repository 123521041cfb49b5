#pragma once

// How much wider a bound on what a run costs (time, memory) is in this build: AddressSanitizer pads
// every block, keeps freed ones for a while and checks every allocation and string call.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double CostAllowance = 2;
#else
inline constexpr double CostAllowance = 1;
#endif
