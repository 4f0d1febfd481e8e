/*
 * Ties each of three school window classes to a string equal to its class name, through the
 * framework's registerViewClass, in one unconditional call.
 */
#include "school/views/SchoolViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "school/views/OrderSummaryWindow.h"
#include "school/views/PackageQuantityWindow.h"
#include "school/views/StudentNameWindow.h"

void registerSchoolViewClasses() {
    registerViewClass<TPackageQuantityWindow>("TPackageQuantityWindow");
    registerViewClass<TStudentNameWindow>("TStudentNameWindow");
    registerViewClass<TOrderSummaryWindow>("TOrderSummaryWindow");
}
