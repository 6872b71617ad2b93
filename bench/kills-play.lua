-- The run that ends a campaign must still reach the scenes that read the most bundles.
Driver.Visit("city")
Driver.Visit("battle")
print("playing")
