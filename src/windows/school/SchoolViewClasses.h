#pragma once
// The school photography windows' classes, for their view resources; safe to call again.

void registerSchoolViewClasses();
