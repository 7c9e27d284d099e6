# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The soak run: a real main window steps through 1,000 photos with a selection drawn, and the
# peak memory must stay put. Included from bench/CMakeLists.txt; run it with scripts/soak.
qt_add_executable(soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp)
target_link_libraries(soak PRIVATE zavrixgui)
