# Printer discovery and the spooler port: libcups (package libcups2-dev).
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
find_library(CUPS_LIBRARY cups REQUIRED)
target_include_directories(kova_platform PUBLIC ${CUPS_INCLUDE_DIR})
target_link_libraries(kova_platform PUBLIC ${CUPS_LIBRARY})
