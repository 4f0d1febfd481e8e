/*
 * Builds a command, passing the context through SetContext so that a handler reference is kept.
 */
#include "platform/framework/Command.h"

TCommand::TCommand(CommandNumber commandNumber, TEventHandler* context, bool canUndo, bool causesChange)
    : fCommandNumber(commandNumber), fCanUndo(canUndo), fCausesChange(causesChange) {
    SetContext(context);
}
