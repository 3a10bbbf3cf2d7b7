// Precompiled for the tests.

#include "WidgetsPch.h"

#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
