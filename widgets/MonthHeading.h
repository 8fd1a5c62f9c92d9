// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QLocale>

// A month and its year as the locale writes them on a calendar's heading: "січень 2011",
// "January 2011", and year first where the locale's own dates put it first ("2011年1月",
// "2011년 1월"), all in the locale's digits.
QString monthHeading(const QLocale &locale, QDate month);
