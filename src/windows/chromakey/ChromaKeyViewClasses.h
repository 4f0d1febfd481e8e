#pragma once
// The chroma-key editor's classes, for its view resources (2120, 2122) and the drop page's tool
// windows that hold a key view.

void registerChromaKeyViewClasses();
