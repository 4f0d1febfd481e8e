#pragma once
// The keying windows' classes, for their view resources; safe to call again.

void registerChromaKeyViewClasses();
