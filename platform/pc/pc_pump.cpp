#include "platform/pc/pc_state.h"
#include "platform/pc/terminal.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The PC timer runs at 1193180 / 65536 Hz (about 18.2 ticks a second).
constexpr int64_t timerHz = 1193180;
constexpr int64_t timerDivisor = 65536;
// After a long stop the ticks missed are run at once, but no more than
// this many (about 15 hours): the clock then re-reads the time anyway.
constexpr int64_t maxCatchUpTicks = 1000000;
constexpr int64_t headlessPatienceTicks = 65543;  // an hour

// Ticks since start-up at time `ns`.
int64_t ticksAt(int64_t ns) {
    unsigned __int128 elapsed = static_cast<unsigned __int128>(ns - pc.startNs);
    return static_cast<int64_t>(elapsed * timerHz / (static_cast<unsigned __int128>(timerDivisor) * 1000000000u));
}

// The time at which tick `n` falls.
int64_t tickTimeNs(int64_t n) {
    unsigned __int128 t = static_cast<unsigned __int128>(n) * timerDivisor * 1000000000u;
    return pc.startNs + static_cast<int64_t>((t + timerHz - 1) / timerHz);
}

void deliver(const TermEvent* events, int count) {
    for (int i = 0; i < count; i++) {
        pcDeliverTermEvent(events[i]);
        pc.eventsDelivered++;
    }
}

void handleTerminate(int sig) {
    terminalArmTerminateTimeout(3, sig);
    if (pc.terminateHandler != nullptr) pc.terminateHandler(sig);
    pcStop();
    signal(sig, SIG_DFL);
    raise(sig);
    _exit(128 + sig);
}

void handleSignals() {
    int sig = 0;
    int flags = terminalTakeSignals(&sig);
    if (flags == 0) return;
    if (flags & terminalSignalTerminate) handleTerminate(sig);
    if (flags & terminalSignalStop) {
        pcVideoFlush();
        terminalSuspend();
        kill(getpid(), SIGSTOP);
        // Running again: the shell may have used the terminal meanwhile.
        terminalTakeSignals(nullptr);
        terminalResume();
        pcTerminalResized();
        pcRepaintAll();
    } else if (flags & terminalSignalContinued) {
        terminalResume();
        pcTerminalResized();
        pcRepaintAll();
    }
    if (flags & terminalSignalResized) {
        pcTerminalResized();
        pcRepaintAll();
    }
}

void readTerminal() {
    uint8_t bytes[128];
    TermEvent events[2 * sizeof bytes + 2];
    // Never read more than the BIOS buffer can take: the rest waits in
    // the terminal, so typing ahead loses nothing.
    int room = (pcKeyBufferSize - pc.keyCount) / 2;
    if (room > 0) {
        int n = terminalRead(bytes, std::min(room, static_cast<int>(sizeof bytes)));
        if (n < 0) {
            handleTerminate(SIGHUP);  // the terminal is gone
            return;
        }
        if (n > 0) deliver(events, termInputFeed(&pc.decoder, bytes, n, pcNowMs(), events));
    }
    int64_t deadline = termInputDeadline(&pc.decoder);
    if (deadline >= 0 && pcNowMs() >= deadline) deliver(events, termInputExpire(&pc.decoder, pcNowMs(), events));
}

void starved() {
    if (pc.starvedHandler != nullptr) {
        pc.starvedHandler();
        return;
    }
    std::fprintf(stderr, "headless PC: the program waits for input the script does not give\n");
    std::_Exit(3);
}

// Headless: one script event per pump, so the program sees them in order.
bool deliverScripted() {
    if (pc.queueCount == 0) return false;
    PcHeadlessEvent& e = pcHeadlessQueue[pc.queueHead];
    if (e.kind == pcHeadlessKey && pc.keyCount >= pcKeyBufferSize) return false;
    pc.queueHead = (pc.queueHead + 1) % pcHeadlessQueueSize;
    pc.queueCount--;
    switch (e.kind) {
    case pcHeadlessKey:
        pcDeliverKeystroke(e.keystroke);
        pc.eventsDelivered++;
        break;
    case pcHeadlessMouse: {
        TermEvent t = {termEventMouse, e.action, 0, e.column, e.row};
        deliver(&t, 1);
        break;
    }
    case pcHeadlessBytes: {
        TermEvent events[2 * sizeof e.bytes + 2];
        deliver(events, termInputFeed(&pc.decoder, e.bytes, e.byteCount, pcNowMs(), events));
        break;
    }
    case pcHeadlessWait: {
        pc.headlessNs = tickTimeNs(ticksAt(pc.headlessNs) + e.ticks);
        TermEvent events[2];
        deliver(events, termInputExpire(&pc.decoder, pcNowMs(), events));
        pcRunElapsedTicks();
        break;
    }
    }
    return true;
}

}  // namespace

PcHeadlessEvent pcHeadlessQueue[pcHeadlessQueueSize];

void pcSetTickHandler(void (*handler)()) { pc.tickHandler = handler; }

void pcSetTickDemand(int (*ticksUntilNeeded)()) { pc.tickDemand = ticksUntilNeeded; }

void pcWakeProgram() { pc.wakeRequested = true; }

uint32_t pcTickCount() { return pc.ticksDone; }

void pcRunElapsedTicks() {
    int64_t target = ticksAt(pcNowNs());
    if (target - static_cast<int64_t>(pc.ticksDone) > maxCatchUpTicks)
        pc.ticksDone = static_cast<uint32_t>(target - maxCatchUpTicks);
    while (static_cast<int64_t>(pc.ticksDone) < target) {
        pc.ticksDone++;
        if (pc.tickHandler != nullptr) pc.tickHandler();
    }
}

void pcPump() {
    if (!pc.started) return;
    if (pc.backend == pcBackendHeadless) {
        deliverScripted();
        pcRunElapsedTicks();
        return;
    }
    handleSignals();
    readTerminal();
    pcRunElapsedTicks();
    pcVideoFlushSoon();
}

namespace {

// The tick at which a waiting PC must wake for the tick handler: the
// next one without a demand function, else the one it names (-1: none).
int64_t nextDemandedTick() {
    if (pc.tickHandler == nullptr) return -1;
    if (pc.tickDemand == nullptr) return static_cast<int64_t>(pc.ticksDone) + 1;
    int ahead = pc.tickDemand();
    return ahead > 0 ? static_cast<int64_t>(pc.ticksDone) + ahead : -1;
}

// Something the program waiting in pcIdle has to act on, other than input
// (a screen to set anew, a raised flag): reported once.
bool programCalled() {
    bool called = pc.wakeRequested;
    pc.wakeRequested = false;
    return called;
}

// The headless PC has no patience for a program that waits forever: it
// lets this much virtual time pass per wait, as a real one would wake for
// the clock.
constexpr int headlessWaitTicks = 18;

}  // namespace

void pcIdle(int ticks) {
    if (!pc.started) return;
    uint32_t seen = pc.eventsDelivered;
    bool forever = ticks < 0;
    int64_t untilTick = static_cast<int64_t>(pc.ticksDone) + std::max(ticks, 0);
    if (pc.backend == pcBackendHeadless) {
        if (deliverScripted()) {
            pc.headlessIdleTicks = 0;
            return;
        }
        if (ticks == 0) return;
        if (forever) {
            int64_t demanded = nextDemandedTick();
            int64_t step = demanded > 0 ? demanded - static_cast<int64_t>(pc.ticksDone) : headlessWaitTicks;
            ticks = static_cast<int>(std::min<int64_t>(step, headlessWaitTicks));
            untilTick = static_cast<int64_t>(pc.ticksDone) + ticks;
        }
        // No script left: time passes at once. A program still waiting
        // after an hour of it has been left without the input it needs.
        pc.headlessNs = tickTimeNs(untilTick);
        pcRunElapsedTicks();
        pc.headlessIdleTicks += ticks;
        if (pc.headlessIdleTicks > headlessPatienceTicks) {
            pc.headlessIdleTicks = 0;
            starved();
        }
        return;
    }
    pcVideoFlush();
    for (;;) {
        handleSignals();
        readTerminal();
        pcRunElapsedTicks();
        if (programCalled() || pc.eventsDelivered != seen) break;
        if (!forever && static_cast<int64_t>(pc.ticksDone) >= untilTick) break;
        pcVideoFlush();
        // Sleep until something can change the screen: the tick the
        // handler wants (the clock's next second, a mouse repeat, a
        // delay's end), the end of this wait, or the moment a pending Esc
        // must be decided. Input and signals wake it earlier.
        int64_t now = pcNowNs();
        int64_t wake = -1;
        int64_t demanded = nextDemandedTick();
        if (!forever) demanded = demanded < 0 ? untilTick : std::min(demanded, untilTick);
        if (demanded >= 0) wake = tickTimeNs(demanded);
        int64_t escDeadline = termInputDeadline(&pc.decoder);
        if (escDeadline >= 0) wake = wake < 0 ? escDeadline * 1000000 : std::min(wake, escDeadline * 1000000);
        int waitMs = -1;
        if (wake >= 0) waitMs = static_cast<int>(std::clamp<int64_t>((wake - now + 999999) / 1000000, 0, 1 << 30));
        terminalWait(waitMs);
    }
    pcVideoFlush();
}

void pcHeadlessSetStarvedHandler(void (*handler)()) { pc.starvedHandler = handler; }

namespace {
PcHeadlessEvent* queueSlot() {
    if (pc.queueCount >= pcHeadlessQueueSize) {
        std::fprintf(stderr, "headless PC: script queue full\n");
        std::_Exit(3);
    }
    PcHeadlessEvent* e = &pcHeadlessQueue[(pc.queueHead + pc.queueCount) % pcHeadlessQueueSize];
    pc.queueCount++;
    *e = PcHeadlessEvent{};
    return e;
}
}  // namespace

void pcHeadlessPushKeystroke(uint16_t keystroke) {
    PcHeadlessEvent* e = queueSlot();
    e->kind = pcHeadlessKey;
    e->keystroke = keystroke;
}

void pcHeadlessPushMouse(uint8_t action, int column, int row) {
    PcHeadlessEvent* e = queueSlot();
    e->kind = pcHeadlessMouse;
    e->action = action;
    e->column = static_cast<int16_t>(column);
    e->row = static_cast<int16_t>(row);
}

void pcHeadlessPushBytes(const char* bytes, int count) {
    while (count > 0) {
        PcHeadlessEvent* e = queueSlot();
        e->kind = pcHeadlessBytes;
        int n = std::min(count, static_cast<int>(sizeof e->bytes));
        for (int i = 0; i < n; i++) e->bytes[i] = static_cast<uint8_t>(bytes[i]);
        e->byteCount = static_cast<uint8_t>(n);
        bytes += n;
        count -= n;
    }
}

void pcHeadlessPushWait(int ticks) {
    PcHeadlessEvent* e = queueSlot();
    e->kind = pcHeadlessWait;
    e->ticks = ticks;
}

int pcHeadlessPending() { return pc.queueCount; }
