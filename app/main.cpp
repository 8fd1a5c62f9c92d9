// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartUp.h"

// Leaves the whole run and its exit code to runQuendra.
int main(int argc, char *argv[])
{
    return runQuendra(argc, argv);
}
