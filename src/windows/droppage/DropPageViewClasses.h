#pragma once
// The drop page's views and tool windows' classes, for their view resources; safe to call again.

void registerDropPageViewClasses();
