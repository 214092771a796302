#pragma once
// Precompiled for the user-interface library.
#include "CorePch.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QWidget>
