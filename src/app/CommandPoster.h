#pragma once
// Deferred application commands: start-up posts its first commands through this, and the
// framework's application object runs them after the current event, in posting order, through
// its menu command dispatch. A delay value travels with a command and does not hold it back.

class MCommandPoster {
public:
    virtual ~MCommandPoster() = default;
    virtual void PostMenuCommand(long command, long delay) = 0;
};

// The commands start-up posts.
enum : long {
    cOpenMainWindow = 1311,
    cCreateInputHandler = 1312,
    cStartupNoAction = 1313,
    cShowPrintCount = 1351,
    cStartDirectConnectSitting = 1203,
};

inline constexpr long kStartupCommandDelay = 120;
