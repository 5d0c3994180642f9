// The renderer: the display tree drawn with Cairo (filled in by the drawing work).
