// Headers that most translation units include, parsed once per target (target_precompile_headers
// in VornTargets.cmake). Only what a target can see is taken: Qt where it links Qt, GoogleTest in
// the test programs. Never a header of our own, so an edit to one rebuilds only what includes it.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#if __has_include(<QObject>)
#include <QCoreApplication>
#include <QString>
#include <QTimer>
#endif
#if __has_include(<QImage>)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#endif
#if __has_include(<QWidget>)
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#endif
#if __has_include(<QTest>)
#include <QTest>
#endif
#if __has_include(<gtest/gtest.h>) && defined(VORN_PRECOMPILE_GTEST)
#include <gtest/gtest.h>
#endif
