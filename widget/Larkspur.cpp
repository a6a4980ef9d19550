// libLarkspur.so: the widget's folders, linked from their static libraries.
