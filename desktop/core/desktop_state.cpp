/*
 * Defines the process-wide state and divides far memory at start-up into six fixed blocks and the
 * block pool. The block and record pointers are null until reserveDesktopMemory binds them, so it
 * has to run before the configuration is loaded or a window is touched. Raw block pointers and
 * typed record pointers then name the same memory.
 */
#include "desktop/core/desktop_state.h"

#include "console/block_pool.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/entry_records.h"
#include "desktop/core/window_table.h"
#include "platform/pc/pc.h"

int16_t ReturnMode = 0;
char HomeDirectory[homeDirectorySize];
int16_t RedrawLevel = 0;
int16_t FocusEditorPending = 0;
int16_t ConfigState = -1;

DesktopSettings* Settings = nullptr;
WindowRecord* WindowTable = nullptr;
uint8_t* EntryTableBlock = nullptr;
uint8_t* EntryDefinitionBlock = nullptr;
uint8_t* SecondDefinitionBlock = nullptr;
uint8_t* CalculatorBlock = nullptr;

MenuEntry* EntryTable = nullptr;
EntryDefinition* CurrentDefinition = nullptr;
EntryDefinition* SecondDefinition = nullptr;

// The block sizes are written out as numbers in the header; these checks tie them to the records,
// so a block can't be smaller than what is read into it.
static_assert(sizeof(DesktopSettings) == settingsBlockSize);
static_assert(sizeof(WindowRecord) * windowSlots == windowTableBlockSize);
static_assert(sizeof(MenuEntry) * entryTableSize == entryTableBlockSize);
static_assert(sizeof(EntryDefinition) == entryDefinitionBlockSize);

namespace {

// Far memory that must remain after the fixed blocks, and what is left
// untouched for the run time.
constexpr size_t minimumFarMemory = 80000;
constexpr size_t runTimeReserve = 64000;

}  // namespace

int reserveDesktopMemory() {
    void* blocks[6];
    // The order matches the indices bound below; the definition size stands twice, for the current
    // and the second buffer.
    const size_t sizes[6] = {settingsBlockSize,        windowTableBlockSize,     entryTableBlockSize,
                             entryDefinitionBlockSize, entryDefinitionBlockSize, calculatorBlockSize};
    for (int i = 0; i < 6; i++) {
        blocks[i] = pcFarReserve(sizes[i]);
        // Fails before any global is bound, so the pointers stay null.
        if (blocks[i] == nullptr) return -1;
    }
    Settings = static_cast<DesktopSettings*>(blocks[0]);
    WindowTable = static_cast<WindowRecord*>(blocks[1]);
    EntryTableBlock = static_cast<uint8_t*>(blocks[2]);
    EntryDefinitionBlock = static_cast<uint8_t*>(blocks[3]);
    SecondDefinitionBlock = static_cast<uint8_t*>(blocks[4]);
    CalculatorBlock = static_cast<uint8_t*>(blocks[5]);
    EntryTable = reinterpret_cast<MenuEntry*>(EntryTableBlock);
    CurrentDefinition = reinterpret_cast<EntryDefinition*>(EntryDefinitionBlock);
    SecondDefinition = reinterpret_cast<EntryDefinition*>(SecondDefinitionBlock);
    // Measured after the six blocks are taken, so the minimum applies to what is left over.
    size_t rest = pcFarMemoryFree();
    if (rest < minimumFarMemory) return -1;
    // The check above also keeps this unsigned subtraction from wrapping. With a pool block of
    // 1000 bytes and 100500 free, 100000 - 64000 gives 36000 bytes, or 36 blocks.
    size_t poolBytes = rest - rest % poolBlockSize - runTimeReserve;
    void* pool = pcFarReserve(poolBytes);
    if (pool == nullptr) return -1;
    poolInit(static_cast<uint8_t*>(pool), static_cast<int32_t>(poolBytes / poolBlockSize));
    return 0;
}
