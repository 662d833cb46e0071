x = 1;
LOADMODEL "model_recursive.mod";
