-- Local file CADASTRO_97: the clinic's clients, pets and veterinarians, and the payment contingency.

-- ===== Payment contingency =====

-- ===== Veterinary clinic =====
