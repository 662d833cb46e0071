s = s * 10 + 3;
PRINT "model", s;
