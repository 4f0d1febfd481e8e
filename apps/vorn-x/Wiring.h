#pragma once
// Everything vorn-x installs, in one place, for the program's run.

#include "app/StationWiring.h"

#include <QCoreApplication>

#include <memory>

class CVornXWiring {
public:
    CVornXWiring(int& argc, char** argv);
    CVornXWiring(const CVornXWiring&) = delete;
    CVornXWiring& operator=(const CVornXWiring&) = delete;

private:
    std::unique_ptr<QCoreApplication> fCoreApplication;
    CStationWiring fStation;
};
