import { describe, expect, it } from 'vitest';
import { formServico, precoMedio, registroServico, type FormServico } from './servico';

describe('service record', () => {
  const f = (mudanca: Partial<FormServico>): FormServico => ({ nome: 'Troca de tela', preco: '0', tempo: '', ...mudanca });
  it.each([
    [{ preco: '89,90' }, 89.9, null],
    [{ preco: '89.90' }, 89.9, null],
    [{ preco: '1.234,56' }, 1234.56, null],
    [{ preco: '1.234.567' }, 1234567, null],
    [{ preco: '' }, 0, null],
    [{ preco: '-5' }, 0, null],
    [{ preco: 'abc' }, 0, null],
    [{ preco: '10,005' }, 10.01, null],
    [{ tempo: '150' }, 0, 150],
    [{ tempo: '45,5' }, 0, 46],
    [{ tempo: '45.4' }, 0, 45],
    [{ tempo: '0' }, 0, null],
    [{ tempo: '0,4' }, 0, null],
    [{ tempo: '-10' }, 0, null],
    [{ tempo: 'x' }, 0, null],
  ])('%j → price %d, time %j', (mudanca, preco, tempo) => {
    expect(registroServico(f(mudanca))).toEqual({ registro: { nome: 'Troca de tela', preco_padrao: preco, tempo_estimado: tempo } });
  });

  it('stops on a short name, a price past the money columns and a time past a week, all at once', () => {
    expect(registroServico(f({ nome: ' x ', preco: '10.000.000,00', tempo: '10081' }))).toEqual({
      erros: {
        nome: 'Informe o nome do serviço',
        preco: 'O preço vai até R$ 9.999.999,99.',
        tempo: 'O tempo vai até 10.080 minutos (uma semana).',
      },
    });
    expect(registroServico(f({ preco: '9.999.999,99', tempo: '10080' }))).toEqual({
      registro: { nome: 'Troca de tela', preco_padrao: 9999999.99, tempo_estimado: 10080 },
    });
  });

  it('edit mode shows the price with a comma and an absent time as empty', () => {
    expect(formServico({ id: '1', nome: 'Limpeza', preco_padrao: '89.90', tempo_estimado: null, ativo: true })).toEqual({
      nome: 'Limpeza',
      preco: '89,9',
      tempo: '',
    });
  });
});

describe('average price', () => {
  it('averages the active services with a price, in cents; none gives 0', () => {
    const s = (preco_padrao: unknown, ativo = true) => ({ id: '1', nome: 'x', preco_padrao, tempo_estimado: null, ativo });
    expect(precoMedio([s('89.90'), s(0), s('10.10'), s(1000, false)])).toBe(5000);
    expect(precoMedio([s(0), s(5, false)])).toBe(0);
  });
});
