// Found instead of Qt's own when a headless library (a domain's model, data or analysis code)
// includes a Qt Widgets header, directly or through a header it includes.
#error "Qt Widgets in a headless library: move the widget code to the domain's screens/ library"
