print("hello")
print(1 + 2, "three", [4, 5], {"six": 6})
