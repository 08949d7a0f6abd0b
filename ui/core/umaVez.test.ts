import { describe, expect, it } from 'vitest';
import { idDoEnvio } from './umaVez';

describe('idDoEnvio', () => {
  it('keeps the id while the content is the same values, and makes another when any changes', () => {
    const carrinho = [{ item: 'capa' }];
    const id = idDoEnvio();
    const primeiro = id([carrinho, '10,00', 'pix']);
    expect(id([carrinho, '10,00', 'pix'])).toBe(primeiro);
    // an equal but new cart is an edit: the page made it anew
    const editado = id([[{ item: 'capa' }], '10,00', 'pix']);
    expect(editado).not.toBe(primeiro);
    expect(id([[{ item: 'capa' }], '10,00', 'pix'])).not.toBe(editado);
    const semDesconto = id([carrinho, '', 'pix']);
    expect(new Set([primeiro, editado, semDesconto]).size).toBe(3);
    expect(id([carrinho, ''])).not.toBe(semDesconto);
  });

  it('gives each form its own ids', () => {
    const conteudo = ['mesmo'];
    expect(idDoEnvio()(conteudo)).not.toBe(idDoEnvio()(conteudo));
  });
});
