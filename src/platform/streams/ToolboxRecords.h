#pragma once
// The stored form of the toolbox's small value types inside records: 16-bit numbers in the
// record's byte order, a point vertical first, a rectangle top, left, bottom, right, a colour's
// three channels red, green, blue.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Geometry.h"

template <> struct RecordDefinition<Point> {
    using R = Point;
    using Layout = RecordLayout<R, 4, Field<0, &R::v>, Field<2, &R::h>>;
};

template <> struct RecordDefinition<Rect> {
    using R = Rect;
    using Layout = RecordLayout<R, 8, Field<0, &R::top>, Field<2, &R::left>, Field<4, &R::bottom>, Field<6, &R::right>>;
};

template <> struct RecordDefinition<RGBColor> {
    using R = RGBColor;
    using Layout = RecordLayout<R, 6, Field<0, &R::red>, Field<2, &R::green>, Field<4, &R::blue>>;
};
