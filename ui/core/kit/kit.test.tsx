// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { Botao, Campo, CampoMarcar, CampoTexto, Dialogo } from '.';
import { CampoSenha } from '../CampoSenha';

beforeAll(() => {
  // jsdom has the dialog element but not its modal methods.
  HTMLDialogElement.prototype.showModal = function (this: HTMLDialogElement) {
    this.setAttribute('open', '');
  };
  HTMLDialogElement.prototype.close = function (this: HTMLDialogElement) {
    this.removeAttribute('open');
  };
});
afterEach(cleanup);

function DialogoDeTeste({ onFechar }: { onFechar: () => void }) {
  const [aberto, setAberto] = useState(true);
  return (
    <Dialogo
      aberto={aberto}
      titulo="Cliente"
      onFechar={() => {
        onFechar();
        setAberto(false);
      }}
      rodape={<Botao>Salvar</Botao>}
    >
      <p>corpo</p>
    </Dialogo>
  );
}

describe('Dialogo', () => {
  it('opens as a modal and closes through Escape, the close button and the backdrop, not a click inside', () => {
    for (const fechar of [
      (d: HTMLElement) => fireEvent(d, new Event('cancel', { cancelable: true })),
      () => fireEvent.click(screen.getByRole('button', { name: 'Fechar' })),
      (d: HTMLElement) => fireEvent.click(d),
    ]) {
      const onFechar = vi.fn();
      const { container } = render(<DialogoDeTeste onFechar={onFechar} />);
      const dialogo = container.querySelector('dialog')!;
      expect(dialogo.open).toBe(true);
      fireEvent.click(screen.getByText('corpo'));
      expect(onFechar).not.toHaveBeenCalled();
      fechar(dialogo);
      expect(onFechar).toHaveBeenCalledTimes(1);
      expect(dialogo.open).toBe(false);
      cleanup();
    }
  });
});

describe('Botao', () => {
  it('is a plain button unless a submit is asked for', () => {
    render(
      <form>
        <Botao>Um</Botao>
        <Botao type="submit">Dois</Botao>
      </form>,
    );
    expect(screen.getByRole('button', { name: 'Um' }).getAttribute('type')).toBe('button');
    expect(screen.getByRole('button', { name: 'Dois' }).getAttribute('type')).toBe('submit');
  });
});

describe('Campo', () => {
  it.each([
    [{ erro: 'Informe o e-mail', alerta: 'atenção', dica: 'dica' }, 'Informe o e-mail', true],
    [{ alerta: 'atenção', dica: 'dica' }, 'atenção', false],
    [{ dica: 'dica' }, null, false],
  ])('shows one line under the input: %j', (props, descricao, invalido) => {
    render(<Campo rotulo="E-mail" {...props} />);
    const entrada = screen.getByLabelText('E-mail');
    expect(entrada.getAttribute('aria-invalid')).toBe(invalido ? 'true' : null);
    const id = entrada.getAttribute('aria-describedby');
    expect(id ? document.getElementById(id)!.textContent : null).toBe(descricao);
    expect(screen.queryByText('dica') !== null).toBe(Object.keys(props).length === 1);
  });
});

describe('labelled fields', () => {
  it.each([
    ['Campo', 'textbox', () => <Campo rotulo="Desconto" defaultValue="12,50" />],
    ['CampoTexto', 'textbox', () => <CampoTexto rotulo="Laudo técnico" defaultValue="Trocada a tela; testado." />],
    ['CampoMarcar', 'checkbox', () => <CampoMarcar rotulo="Recebido agora" descricao="A OS sai como paga." defaultChecked />],
  ] as const)('%s is named by its label alone, whatever it holds', (_kit, papel, campo) => {
    render(campo());
    const rotulo = document.querySelector('label')!.textContent!;
    const elemento = screen.getByRole(papel, { name: rotulo });
    if (papel === 'textbox') fireEvent.change(elemento, { target: { value: 'um texto bem diferente' } });
    else fireEvent.click(elemento);
    expect(screen.getByRole(papel, { name: rotulo })).toBe(elemento);
  });

  it('CampoMarcar describes with its line and keeps its name when the line changes', () => {
    const { rerender } = render(<CampoMarcar rotulo="Recebido agora" descricao="A OS sai como paga." />);
    const caixa = screen.getByRole('checkbox', { name: 'Recebido agora' });
    expect(document.getElementById(caixa.getAttribute('aria-describedby')!)!.textContent).toBe('A OS sai como paga.');
    rerender(<CampoMarcar rotulo="Recebido agora" descricao="A OS fica em aberto." />);
    expect(screen.getByRole('checkbox', { name: 'Recebido agora' })).toBe(caixa);
  });
});

describe('CampoSenha', () => {
  it('hides the text until the eye is pressed', () => {
    render(<CampoSenha rotulo="Senha" />);
    const entrada = screen.getByLabelText('Senha') as HTMLInputElement;
    expect(entrada.type).toBe('password');
    fireEvent.click(screen.getByRole('button', { name: 'Mostrar a senha' }));
    expect(entrada.type).toBe('text');
    expect(screen.getByRole('button', { name: 'Ocultar a senha' }).getAttribute('title')).toBe('Ocultar a senha');
  });

  it('tells about Caps Lock while it is on, after an error only, and forgets it on leaving', () => {
    const { rerender } = render(<CampoSenha rotulo="Senha" dica="Mínimo de 8 caracteres" />);
    const entrada = screen.getByLabelText('Senha');
    fireEvent.keyDown(entrada, { key: 'A', modifierCapsLock: true } as never);
    expect(screen.getByText('Caps Lock está ligado.')).toBeTruthy();
    expect(screen.queryByText('Mínimo de 8 caracteres')).toBeNull();
    rerender(<CampoSenha rotulo="Senha" erro="Informe a senha" />);
    expect(screen.queryByText('Caps Lock está ligado.')).toBeNull();
    expect(screen.getByText('Informe a senha')).toBeTruthy();
    rerender(<CampoSenha rotulo="Senha" dica="Mínimo de 8 caracteres" />);
    fireEvent.blur(screen.getByLabelText('Senha'));
    expect(screen.queryByText('Caps Lock está ligado.')).toBeNull();
    expect(screen.getByText('Mínimo de 8 caracteres')).toBeTruthy();
  });
});
