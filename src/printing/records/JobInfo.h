#pragma once
// The job information of a print job: its name and, for a run of pages, where this page stands.

#include "platform/toolbox/PascalString.h"
#include "settings/ByteOrder.h"

struct tJobInfo {
    // "Current" when the job prints the current image.
    Str31 jobName;
    Str31 secondName;
    SInt16 flags = 0;
    float value = 0;
    // 0 when the job is not part of a run.
    SInt16 pageNumber = 0;
    SInt16 totalPages = 0;
    SInt16 reserved = 0;
};

template <> struct RecordDefinition<tJobInfo> {
    using R = tJobInfo;
    using Layout = RecordLayout<R, 76, Field<0, &R::jobName>, Field<32, &R::secondName>, Field<64, &R::flags>,
                                Field<66, &R::value>, Field<70, &R::pageNumber>, Field<72, &R::totalPages>,
                                Field<74, &R::reserved>>;
};

void swapFromHost_JobInfo(tJobInfo& record, bool flag);
void swapMyJobInfo(tJobInfo& record, bool flag);
