# Three libraries for the probe of cmake/VadavuvArchitectureDoc.cmake (never configured).
vadavuv_module(base HEADLESS)
# vadavuv_module(commented_out HEADLESS)
vadavuv_module(middle FOLDER features/middle
               HEADLESS DEPENDS base)
vadavuv_module(top DEPENDS middle)
