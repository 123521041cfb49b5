#pragma once

#include <cstdint>

constexpr int SKUPickerSlotCount = 24;
constexpr int SKUPickerNameSize = 256;
constexpr uint32_t SKUNoInitialColor = 0xFFFFFFFFu;

// The picked-colour record shared by the host binding and the picker dialog.
struct SKUPickerData
{
    int32_t hasInitialColor;
    uint32_t initialColor; // 0x00BBGGRR as the host passes it
    int32_t appendDisabled;
    uint32_t pickedCount;
    uint32_t pickedColors[SKUPickerSlotCount]; // 0xFFRRGGBB
    char pickedNames[SKUPickerSlotCount][SKUPickerNameSize]; // local 8-bit, zero-terminated
};
