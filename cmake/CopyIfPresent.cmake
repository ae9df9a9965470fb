# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE=... -DDEST=... -P CopyIfPresent.cmake: copies SOURCE to DEST when it exists.
if(EXISTS "${SOURCE}")
    file(COPY_FILE "${SOURCE}" "${DEST}" ONLY_IF_DIFFERENT)
endif()
