import { describe, expect, it } from 'vitest';
import { contarClientes, rotuloAbertas, textoListaVazia, whatsAppCliente } from './diretorio';
import { FORM_VAZIO, formDoCliente, validarCliente, type FormCliente } from './formularioCliente';

describe('validarCliente', () => {
  const com = (f: Partial<FormCliente>) => validarCliente({ ...FORM_VAZIO, ...f });
  it.each<[string, Partial<FormCliente>, ReturnType<typeof validarCliente>]>([
    ['one letter between blanks', { nome: '  A ', telefone: '(11) 98888-7777' }, { ok: false, erros: { nome: 'Informe o nome do cliente' } }],
    ['9 digits', { nome: 'Ana', telefone: '(11) 9888-777' }, { ok: false, erros: { telefone: 'Telefone incompleto' } }],
    ['10 digits, empties null, CPF of three digits kept', { nome: ' Ana ', telefone: '(11) 3333-4444', cpf: '123', endereco: '  ', observacao: '' },
      { ok: true, dados: { nome: 'Ana', telefone: '1133334444', cpf: '123', endereco: null, observacao: null } }],
  ])('%s', (_caso, f, esperado) => {
    expect(com(f)).toEqual(esperado);
  });

  it('a stored phone longer than the mask shows and goes back as stored unless edited', () => {
    const form = formDoCliente({ nome: 'Ana', telefone: '5511988887777', cpf: '52998224725', endereco: null, observacao: null });
    expect(form).toMatchObject({ telefone: '5511988887777', cpf: '529.982.247-25', telefoneGuardado: '5511988887777' });
    expect(validarCliente({ ...form, nome: 'Ana Lima' })).toMatchObject({ ok: true, dados: { telefone: '5511988887777' } });
    expect(formDoCliente({ nome: 'Bia', telefone: '11988887777', cpf: null, endereco: null, observacao: null })).toMatchObject({
      telefone: '(11) 98888-7777', cpf: '', telefoneGuardado: null,
    });
  });
});

describe('directory words', () => {
  it('counts, badges, empty list texts and the chat greeting', () => {
    expect([contarClientes(0), contarClientes(1), contarClientes(2)]).toEqual(['0 clientes', '1 cliente', '2 clientes']);
    expect([rotuloAbertas(0), rotuloAbertas(1), rotuloAbertas(2)]).toEqual([null, '1 aberta', '2 abertas']);
    expect([textoListaVazia(false, false).texto, textoListaVazia(true, true), textoListaVazia(true, false)]).toEqual([
      'Carregando…',
      { texto: 'Nenhum cliente com esse filtro.', dica: false },
      { texto: 'Nenhum cliente cadastrado ainda.', dica: true },
    ]);
    expect(whatsAppCliente('Ana Lima', '11988887777')).toBe('https://wa.me/5511988887777?text=Ol%C3%A1%2C%20Ana!');
    expect(whatsAppCliente('Ana', '119888877')).toBeNull();
  });
});
